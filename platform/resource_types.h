// The resource types icons are stored under, in 32-bit and 16-bit modules alike.
#pragma once

#include <cstdint>

namespace platform {

constexpr std::uint16_t kRtIcon = 3;        // one icon image
constexpr std::uint16_t kRtGroupIcon = 14;  // a directory of the images of one icon

}  // namespace platform
