/*
 * Hands decoded pixel buffers to Qt, scaling them for display, painting and pixmaps. A display
 * icon's picture is wrapped without a copy, brought to the large-icon size and stored back in the
 * icon, so the next DisplayImage call returns the stored image. KeepsPixels decides for scaling
 * and painting alike whether pixels are repeated or smoothed.
 */
#include "platform/icon_qimage.h"

#include <QPainter>
#include <QRect>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// Called by Qt when the last image over the buffer goes; info is the heap-held reference made in
// ToQImage.
void ReleasePicture(void* info) { delete static_cast<std::shared_ptr<const PixelBuffer>*>(info); }

}  // namespace

QImage ToQImage(std::shared_ptr<const PixelBuffer> picture) {
    if (!picture || picture->isNull()) return {};
    // Address and size are taken before picture is moved from; the move passes on ownership and
    // leaves the pixels where they are.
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
    // The cast relies on the stored pointer being the const QImage put there below.
    if (const auto& made = icon.displayImage()) return *static_cast<const QImage*>(made.get());
    QImage image = ToQImage(icon.sharedPicture());
    if (image.width() != kLargeIconSize || image.height() != kLargeIconSize) {
        // Smooth scaling can return a premultiplied format, so the result is turned back to
        // ARGB32.
        image = EnlargedPicture(image, {kLargeIconSize, kLargeIconSize})
                    .convertToFormat(QImage::Format_ARGB32);
    }
    icon.setDisplayImage(std::make_shared<const QImage>(image));
    return image;
}

bool KeepsPixels(QSize from, QSize to) {
    // An empty source is refused first, which also keeps the remainders below from dividing by
    // zero.
    if (from.isEmpty() || to.width() < from.width() || to.height() < from.height()) return false;
    // 16x16 to 48x48 passes (3 and 3); 32x32 to 48x48 leaves a remainder of 16; 16x16 to 32x48
    // fails on 2 against 3.
    return to.width() % from.width() == 0 && to.height() % from.height() == 0 &&
           to.width() / from.width() == to.height() / from.height();
}

QImage EnlargedPicture(const QImage& picture, QSize to) {
    if (picture.isNull() || picture.size() == to) return picture;
    return picture.scaled(
        to, Qt::IgnoreAspectRatio,
        KeepsPixels(picture.size(), to) ? Qt::FastTransformation : Qt::SmoothTransformation);
}

void DrawIconPicture(QPainter& painter, const QRect& target, const QImage& picture) {
    if (picture.isNull() || target.isEmpty()) return;
    const QTransform toDevice = painter.deviceTransform();
    // The scale factors are negative under mirroring, hence abs. A 32-wide target at 1.5 covers 48
    // device pixels, so a 32-pixel picture is smoothed.
    const QSize onDevice(static_cast<int>(std::lround(target.width() * std::abs(toDevice.m11()))),
                         static_cast<int>(std::lround(target.height() * std::abs(toDevice.m22()))));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !KeepsPixels(picture.size(), onDevice));
    painter.drawImage(target, picture);
    painter.restore();
}

QPixmap IconPixmap(const QImage& picture, qreal devicePixelRatio) {
    if (picture.isNull()) return {};
    const QSize onDevice(static_cast<int>(std::lround(picture.width() * devicePixelRatio)),
                         static_cast<int>(std::lround(picture.height() * devicePixelRatio)));
    QPixmap pixmap = QPixmap::fromImage(EnlargedPicture(picture, onDevice));
    // Without the ratio, a 32-pixel picture enlarged to 64 for a ratio of 2 would show at twice
    // its logical size.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

}  // namespace platform
