#include "image_fields.h"

#include "platform/byte_reader.h"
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
    const platform::ByteReader header(bits);
    const std::int32_t width = header.i32(4).value_or(0);
    const std::int32_t doubleHeight = header.i32(8).value_or(0);
    const std::int64_t height = doubleHeight < 0 ? -std::int64_t{doubleHeight} : doubleHeight;
    f.width = static_cast<std::uint8_t>(width & 0xFF);
    // The header's height counts both bitmaps; for a square icon this is the width's byte.
    f.height = static_cast<std::uint8_t>((height / 2) & 0xFF);
    f.planes = header.u16(12).value_or(0);
    f.bitCount = header.u16(14).value_or(0);
    f.colours = ColourCount(f.bitCount);
    return f;
}

}  // namespace glyph
