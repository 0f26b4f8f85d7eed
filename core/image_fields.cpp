#include "image_fields.h"

#include "platform/dib_layout.h"
#include "platform/icon_image.h"

namespace glyph {

std::uint8_t ColourCount(unsigned bitCount) { return bitCount == 1 ? 2 : bitCount == 4 ? 16 : 0; }

DirectoryFields DescribeImage(std::span<const std::uint8_t> bits) {
    DirectoryFields f;
    if (platform::IsPngImage(bits)) {
        if (const auto info = platform::ReadIconImageInfo(bits)) {
            f.width = static_cast<std::uint8_t>(info->width & 0xFF);
            f.height = static_cast<std::uint8_t>(info->height & 0xFF);
            f.planes = static_cast<std::uint16_t>(info->planes);
            f.bitCount = static_cast<std::uint16_t>(info->bitCount);
            f.colours = ColourCount(f.bitCount);
        }
        return f;
    }
    const platform::DibHeader h = platform::ReadDibFields(bits);
    const std::int64_t height = h.height < 0 ? -std::int64_t{h.height} : h.height;
    f.width = static_cast<std::uint8_t>(h.width & 0xFF);
    // The header's height counts both bitmaps; for a square icon this is the width's byte.
    f.height = static_cast<std::uint8_t>((height / 2) & 0xFF);
    f.planes = h.planes;
    f.bitCount = h.bitCount;
    f.colours = ColourCount(f.bitCount);
    return f;
}

}  // namespace glyph
