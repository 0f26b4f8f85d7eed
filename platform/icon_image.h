// Icon images as stored in icon files and icon resources: a DIB (BITMAPINFOHEADER, colour
// table, XOR bitmap, AND mask, height counting both bitmaps) or a PNG stream.
// Decoding is our stand-in for the system's icon creation from resource bytes.
#pragma once

#include <QImage>
#include <cstdint>
#include <optional>
#include <span>

namespace platform {

// What an image's own header says of it; PNG images report their IHDR values.
struct IconImageInfo {
    int width = 0;
    int height = 0;    // the icon's height (for a DIB, half of biHeight)
    int bitCount = 0;  // bits per pixel (a PNG: bit depth times channels)
    int planes = 1;
    bool isPng = false;
};

bool IsPngImage(std::span<const std::uint8_t> bytes);
std::optional<IconImageInfo> ReadIconImageInfo(std::span<const std::uint8_t> bytes);

// Decodes an icon image at its own size into ARGB32 (not premultiplied): DIB images of
// 1, 4, 8, 16, 24 and 32 bits (BI_RGB and BI_BITFIELDS, the AND mask applied, 32-bit alpha
// honoured when any pixel has it) and PNG images. A null image when the bytes do not
// decode; never reads outside the span.
QImage DecodeIconImage(std::span<const std::uint8_t> bytes);

// A display icon: the decoded picture at the system's large-icon size.
class Icon {
  public:
    Icon() = default;
    explicit Icon(QImage image) : m_image(std::move(image)) {}
    bool isNull() const { return m_image.isNull(); }
    const QImage& image() const { return m_image; }

  private:
    QImage m_image;
};

constexpr int kLargeIconSize = 32;
constexpr std::uint32_t kIconFormatVersion = 0x00030000;

// Makes a 32x32 display icon from image bytes (scaled smoothly when the image is another
// size). A null icon when the bytes are not an icon image.
Icon CreateIconFromResource(std::span<const std::uint8_t> bits, bool isIcon = true,
                            std::uint32_t version = kIconFormatVersion);
Icon CopyIcon(const Icon& icon);
void DestroyIcon(Icon& icon);

}  // namespace platform
