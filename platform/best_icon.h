// Choosing the image of an icon group that best fits a standard 32x32 icon on the display.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// The group resource (6-byte header, 14-byte entries) in; the RT_ICON identifier of the
// best image out, 0 when none fits. Closest size first (32x32 best), then the deepest bit
// count not above the display depth, else the shallowest above it.
std::uint16_t LookupIconIdFromDirectory(std::span<const std::uint8_t> group, bool isIcon = true);

}  // namespace platform
