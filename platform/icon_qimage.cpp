#include "platform/icon_qimage.h"

#include <cstring>

namespace platform {
namespace {

void ReleasePicture(void* info) { delete static_cast<std::shared_ptr<const PixelBuffer>*>(info); }

}  // namespace

QImage ToQImage(std::shared_ptr<const PixelBuffer> picture) {
    if (!picture || picture->isNull()) return {};
    const auto* bits = reinterpret_cast<const uchar*>(picture->pixels().data());
    const int w = picture->width();
    const int h = picture->height();
    // The image holds its own reference to the pixels for as long as it (or a copy) lives.
    auto* keep = new std::shared_ptr<const PixelBuffer>(std::move(picture));
    return QImage(bits, w, h, 4 * w, QImage::Format_ARGB32, ReleasePicture, keep);
}

QImage ToQImage(const PixelBuffer& picture) {
    if (picture.isNull()) return {};
    QImage image(picture.width(), picture.height(), QImage::Format_ARGB32);
    if (image.isNull()) return {};
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(image.scanLine(y), picture.row(y),
                    4 * static_cast<std::size_t>(picture.width()));
    return image;
}

QImage DisplayImage(const Icon& icon) {
    if (icon.isNull()) return {};
    if (const auto& made = icon.displayImage()) return *static_cast<const QImage*>(made.get());
    QImage image = ToQImage(icon.sharedPicture());
    if (image.width() != kLargeIconSize || image.height() != kLargeIconSize) {
        image = image
                    .scaled(kLargeIconSize, kLargeIconSize, Qt::IgnoreAspectRatio,
                            Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32);
    }
    icon.setDisplayImage(std::make_shared<const QImage>(image));
    return image;
}

}  // namespace platform
