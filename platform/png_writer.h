// Writing a decoded picture as a PNG stream: 8-bit RGBA, fast compression, and 3937 pixels
// per metre (100 dpi) stated in a pHYs chunk.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pixel_buffer.h"

namespace platform {

// False for a null picture or one too large to compress; out holds the whole stream.
bool EncodePng(const PixelBuffer& picture, std::vector<std::uint8_t>& out);

}  // namespace platform
