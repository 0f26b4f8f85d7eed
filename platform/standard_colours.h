// The 16 standard colours of the system palette, in the order of a 4-bit colour table: the
// default palette's first eight entries, then its last eight. Printed pages and saved 16-colour
// images use this one table and map every other colour to its nearest entry.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

struct RgbColour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend constexpr bool operator==(RgbColour, RgbColour) = default;
};

inline constexpr int kStandardColourCount = 16;

inline constexpr std::array<RgbColour, kStandardColourCount> kStandardColours = {{
    {0, 0, 0},        // black
    {128, 0, 0},      // dark red
    {0, 128, 0},      // dark green
    {128, 128, 0},    // dark yellow
    {0, 0, 128},      // dark blue
    {128, 0, 128},    // dark magenta
    {0, 128, 128},    // dark cyan
    {192, 192, 192},  // light grey
    {128, 128, 128},  // dark grey
    {255, 0, 0},      // red
    {0, 255, 0},      // green
    {255, 255, 0},    // yellow
    {0, 0, 255},      // blue
    {255, 0, 255},    // magenta
    {0, 255, 255},    // cyan
    {255, 255, 255},  // white
}};

// Index of the standard colour nearest to the colour (least squared distance in RGB; on a tie
// the lower index).
int NearestStandardColour(RgbColour colour);

// The same for a packed 0xAARRGGBB value (alpha ignored), the layout of 32-bit pixel buffers.
int NearestStandardColour(std::uint32_t argb);

}  // namespace platform
