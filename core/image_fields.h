// The fields an icon directory entry (of an icon file or an icon group) gives an image.
#pragma once

#include <cstdint>
#include <span>

#include "platform/icon_directory.h"

namespace glyph {

struct DirectoryFields {
    std::uint8_t width = 0;  // 0 stands for 256 and more
    std::uint8_t height = 0;
    std::uint8_t colours = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
};

// 2 for 1 bit per pixel, 16 for 4, 0 for every other depth.
std::uint8_t ColourCount(unsigned bitCount);

// A DIB's fields from its BITMAPINFOHEADER (missing bytes read as 0; the height is the
// icon's, IconHeight of the header's); a PNG image's from its own header. A side of 256 or
// more is written 0, as the directory's byte means.
DirectoryFields DescribeImage(std::span<const std::uint8_t> bits);
// The same as an icon directory entry; its byte count, offset and identifier are left 0.
platform::IconDirEntry DirectoryEntryOf(std::span<const std::uint8_t> bits);

}  // namespace glyph
