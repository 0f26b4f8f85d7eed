#include "platform/standard_colours.h"

#include <gtest/gtest.h>

using platform::kStandardColours;
using platform::NearestStandardColour;
using platform::RgbColour;

namespace {

TEST(StandardColours, AreTheSixteenColoursOfAFourBitColourTable) {
    // The dark half, light grey, then dark grey and the full-intensity half ending in white:
    // 15 is the "transparent" white of exported bitmaps, 0 black.
    EXPECT_EQ(kStandardColours[0], (RgbColour{0, 0, 0}));
    EXPECT_EQ(kStandardColours[1], (RgbColour{128, 0, 0}));
    EXPECT_EQ(kStandardColours[4], (RgbColour{0, 0, 128}));
    EXPECT_EQ(kStandardColours[7], (RgbColour{192, 192, 192}));
    EXPECT_EQ(kStandardColours[8], (RgbColour{128, 128, 128}));
    EXPECT_EQ(kStandardColours[9], (RgbColour{255, 0, 0}));
    EXPECT_EQ(kStandardColours[12], (RgbColour{0, 0, 255}));
    EXPECT_EQ(kStandardColours[15], (RgbColour{255, 255, 255}));
    for (std::size_t i = 0; i < kStandardColours.size(); ++i)
        for (std::size_t j = i + 1; j < kStandardColours.size(); ++j)
            EXPECT_FALSE(kStandardColours[i] == kStandardColours[j]) << i << " " << j;
}

TEST(StandardColours, EveryEntryIsItsOwnNearest) {
    for (int i = 0; i < platform::kStandardColourCount; ++i)
        EXPECT_EQ(NearestStandardColour(kStandardColours[static_cast<std::size_t>(i)]), i);
}

TEST(StandardColours, OtherColoursGoToTheNearestEntry) {
    const struct {
        RgbColour colour;
        int expected;
    } cases[] = {
        {{10, 5, 0}, 0},        // near black
        {{140, 10, 10}, 1},     // dark red
        {{200, 200, 200}, 7},   // light grey
        {{150, 150, 150}, 8},   // nearer dark grey (128) than light grey (192)
        {{170, 170, 170}, 7},   // nearer light grey
        {{240, 30, 20}, 9},     // red
        {{250, 250, 235}, 15},  // cream goes to white
        {{0, 0, 200}, 12},      // 200 is nearer 255 than 128
        {{0, 0, 180}, 4},       // 180 is nearer 128
        {{96, 96, 96}, 8},      // a darker grey still goes to dark grey
        // 64 is equally far from 0 and 128: the lower index wins.
        {{64, 0, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearestStandardColour(c.colour), c.expected)
            << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b);
}

TEST(StandardColours, PackedPixelsIgnoreAlpha) {
    EXPECT_EQ(NearestStandardColour(std::uint32_t{0xFFFF0000}), 9);
    EXPECT_EQ(NearestStandardColour(std::uint32_t{0x00FF0000}), 9);
    EXPECT_EQ(NearestStandardColour(std::uint32_t{0x80008080}), 6);
    EXPECT_EQ(NearestStandardColour(std::uint32_t{0xFFFFFFFF}), 15);
}

}  // namespace
