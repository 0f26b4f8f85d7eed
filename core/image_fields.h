// The fields an icon directory entry (of an icon file or an icon group) gives an image.
#pragma once

#include <cstdint>
#include <span>

namespace glyph {

struct DirectoryFields {
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    std::uint8_t colours = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
};

// 2 for 1 bit per pixel, 16 for 4, 0 for every other depth.
std::uint8_t ColourCount(unsigned bitCount);

// A DIB's fields from its BITMAPINFOHEADER (missing bytes read as 0; the height is the
// icon's, half of the header's); a PNG image's from its own header.
DirectoryFields DescribeImage(std::span<const std::uint8_t> bits);

}  // namespace glyph
