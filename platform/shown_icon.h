// The icon a file manager shows for a file: the first icon group of a 32-bit, 64-bit or
// 16-bit module (icon libraries included), or the images of an icon file. Of its images
// the one that best fits a given size is chosen and decoded; nothing else is read whole.
#pragma once

#include <string>

#include "platform/pixel_buffer.h"

namespace platform {

// The chosen image at its own size, chosen as for a display of displayDepth bits (the size
// closest to size x size, PNG images counting with their own size; when images at least
// as large as size exist, only those). A null picture when the file shows no icon.
PixelBuffer ShownIconPicture(const std::string& path, int size, int displayDepth = 32);

class ImageSet;
// The same choice over one set: the index of the entry chosen, -1 when none names an image
// the set holds.
int ChooseImageForSize(const ImageSet& set, int size, int displayDepth = 32);
// The chosen image of the set decoded at its own size; null when it does not decode.
PixelBuffer ShownSetPicture(const ImageSet& set, int size, int displayDepth = 32);

}  // namespace platform
