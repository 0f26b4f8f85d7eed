// The two files Skimlet saves: a one-image 16-colour icon file, and a 32 x 32 24-bit bitmap
// of the icon drawn over a colour.
#pragma once

#include <QColor>
#include <QImage>
#include <cstdint>
#include <vector>

namespace skimlet {

// An icon file of one 4-bit image of the picture's size (up to 256 x 256): every pixel
// mapped to the nearest of the 16 standard colours, the mask from the picture's shape
// (alpha below half is transparent). 766 bytes for a 32 x 32 picture. Empty for a null
// or oversized picture.
std::vector<std::uint8_t> IconFileBytes(const QImage& picture);

inline constexpr int kBitmapSize = 32;

// A 32 x 32 bottom-up 24-bit bitmap file (3126 bytes): the background, with the picture
// (may be null) drawn over it at 0, 0 at its own size, blended by its alpha.
std::vector<std::uint8_t> BitmapFileBytes(const QImage& picture, const QColor& background);

}  // namespace skimlet
