// Smooth scaling of a decoded picture: an area average when it shrinks, linear
// interpolation when it grows, both over premultiplied colour so that transparent pixels
// lend no colour to their neighbours.
#pragma once

#include "platform/pixel_buffer.h"

namespace platform {

// The picture at width x height; a null picture for a null one or a size not positive.
PixelBuffer ScalePicture(const PixelBuffer& picture, int width, int height);

}  // namespace platform
