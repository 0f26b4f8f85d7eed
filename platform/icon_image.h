// Icon images as stored in icon files and icon resources: a DIB (BITMAPINFOHEADER, colour
// table, XOR bitmap, AND mask, height counting both bitmaps) or a PNG stream, and the
// display icons made of them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/pixel_buffer.h"

namespace platform {

// What an image's own header says of it; PNG images report their IHDR values.
struct IconImageInfo {
    int width = 0;
    int height = 0;    // the icon's height (for a DIB, IconHeight of biHeight)
    int bitCount = 0;  // bits per pixel (a PNG: bit depth times channels)
    int planes = 1;
    bool isPng = false;
};

bool IsPngImage(std::span<const std::uint8_t> bytes);
// Enough of an image's first bytes for ReadIconImageInfo to give a PNG image's size: the
// signature and the IHDR chunk.
constexpr std::uint64_t kPngHeadBytes = 8 + 8 + 13;
// What a module or library holds as an icon image: a DIB with a 40-byte header, or a PNG.
bool IsStoredIconImage(std::span<const std::uint8_t> bytes);
std::optional<IconImageInfo> ReadIconImageInfo(std::span<const std::uint8_t> bytes);

// The bytes of the image proper: a DIB's header, colour table and two bitmaps; a PNG up to
// the end of its IEND chunk. What follows (the padding of a library block) is no part of it.
// All of the bytes when the image's own fields do not say where it ends.
std::uint64_t ImageBytes(std::span<const std::uint8_t> bytes);
// Where the image proper ends when its fields say so and all of it is there; nullopt for an
// image cut short, or one whose end nothing tells.
std::optional<std::uint64_t> ImageEnd(std::span<const std::uint8_t> bytes);

// Decodes an icon image at its own size (straight alpha): DIB images of 1, 4, 8, 16, 24
// and 32 bits (BI_RGB and BI_BITFIELDS, the AND mask applied, 32-bit alpha honoured when
// any pixel has it) and PNG images. A null picture when the bytes do not decode; never
// reads outside the span.
PixelBuffer DecodeIconImage(std::span<const std::uint8_t> bytes);

// A display icon: the decoded picture, shown at the large-icon size. Copies share
// the picture, and the image a GUI makes of it once (DisplayImage on the GUI side).
class Icon {
  public:
    Icon() = default;
    explicit Icon(PixelBuffer picture);
    bool isNull() const { return !m_data; }
    // The picture at the image's own size; empty for a null icon.
    const PixelBuffer& picture() const;
    std::shared_ptr<const PixelBuffer> sharedPicture() const {
        return m_data ? m_data->picture : nullptr;
    }
    // What a GUI made of the picture for showing it; kept with the icon and its copies.
    const std::shared_ptr<const void>& displayImage() const;
    void setDisplayImage(std::shared_ptr<const void> image) const;

  private:
    struct Data {
        std::shared_ptr<const PixelBuffer> picture;
        mutable std::shared_ptr<const void> display;
    };
    std::shared_ptr<const Data> m_data;
};

constexpr int kLargeIconSize = 32;
constexpr std::uint32_t kIconFormatVersion = 0x00030000;

// Makes a display icon from image bytes; it is drawn at 32x32 (scaled smoothly when the
// image is another size). A null icon when the bytes are not an icon image.
Icon CreateIconFromResource(std::span<const std::uint8_t> bits, bool isIcon = true,
                            std::uint32_t version = kIconFormatVersion);

}  // namespace platform
