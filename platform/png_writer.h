// Writing a decoded picture as a PNG stream: indexed colour (with its transparency table) for
// a picture of at most 256 colours, 8-bit RGBA for the rest, fast compression, and 3937 pixels
// per metre (100 dpi) stated in a pHYs chunk. Decoders expanding to RGBA get the picture's
// pixels exactly either way.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pixel_buffer.h"

namespace platform {

// False for a null picture or one too large to compress; out holds the whole stream.
bool EncodePng(const PixelBuffer& picture, std::vector<std::uint8_t>& out);

}  // namespace platform
