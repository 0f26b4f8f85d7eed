// The one maker of DIB icon images for tests: header, colour table or bit fields, colour
// bitmap and AND mask, at any size and depth, with the knobs that make a damaged image. The
// .ico, .bmp, module and record makers all take what it builds.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/byte_reader.h"

namespace glyph::test {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

struct Dib {
    Dib(int w, int h, int bits) : width(w), height(h), bitCount(bits) {}

    int width = 0;
    int height = 0;  // the picture's; an icon image stores twice this
    int bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t headerSize = 40;  // 40, 108 (V4) or 124 (V5)
    std::uint32_t clrUsed = 0;
    std::uint16_t planes = 1;
    // Stored instead of the height the header would get (a negative one: a top-down bitmap).
    std::optional<std::int32_t> storedHeight;
    // Stored instead of the size of the bitmaps that follow.
    std::optional<std::uint32_t> sizeImage;
    // Colour table entries as 0xRRGGBB (a top byte goes into the reserved byte), as many as
    // given.
    std::vector<std::uint32_t> palette;
    // Red, green, blue and alpha masks for BI_BITFIELDS; alpha only goes into a V4/V5 header.
    std::uint32_t masks[4] = {0, 0, 0, 0};
    // Top row first: a colour index, a packed 16/32-bit value, or 0xRRGGBB for 24 bits.
    std::vector<std::uint32_t> pixels;
    // In place of pixels, the colour bitmap as stored: bottom row first, padding included.
    Bytes bitmap;
    // Top row first, true = transparent; with neither this nor mask, an all-opaque mask.
    std::vector<bool> transparent;
    // In place of transparent, the AND mask as stored.
    Bytes mask;
    bool withMask = true;
};

inline std::size_t Stride(int width, int bitCount) {
    return (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
}

// Packs rows of `bits`-wide values bottom row first, each row padded to 4 bytes.
template <typename Value>
void PutRows(Bytes& out, int width, int height, int bits, Value value) {
    for (int y = height - 1; y >= 0; --y) {
        Bytes row(Stride(width, bits), 0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = value(x, y);
            const std::size_t bit = static_cast<std::size_t>(x) * bits;
            if (bits < 8) {
                const int shift = 8 - bits - static_cast<int>(bit % 8);
                row[bit / 8] |= static_cast<std::uint8_t>((v & ((1u << bits) - 1)) << shift);
            } else {
                for (int i = 0; i < bits / 8; ++i)
                    row[bit / 8 + i] = static_cast<std::uint8_t>(v >> (8 * i));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

// The header, table and bitmaps; an icon image (both heights, AND mask) unless forFile, the
// part of a bitmap file after its 14-byte file header.
inline Bytes BuildDib(const Dib& d, bool forFile = false) {
    const bool withMask = d.withMask && !forFile;
    const std::size_t xorSize = Stride(d.width, d.bitCount) * d.height;
    const std::size_t maskSize = withMask ? Stride(d.width, 1) * d.height : 0;
    const std::int32_t height = forFile ? d.height : d.height * 2;
    Bytes out;
    platform::PutU32(out, d.headerSize);
    platform::PutU32(out, static_cast<std::uint32_t>(d.width));
    platform::PutU32(out, static_cast<std::uint32_t>(d.storedHeight.value_or(height)));
    platform::PutU16(out, d.planes);
    platform::PutU16(out, static_cast<std::uint16_t>(d.bitCount));
    platform::PutU32(out, d.compression);
    platform::PutU32(out, d.sizeImage.value_or(static_cast<std::uint32_t>(xorSize + maskSize)));
    platform::PutU32(out, 0);  // resolution
    platform::PutU32(out, 0);
    platform::PutU32(out, d.clrUsed);
    platform::PutU32(out, 0);  // important colours
    if (d.headerSize >= 108) {
        for (std::uint32_t m : d.masks) platform::PutU32(out, m);
        platform::PutU32(out, 0x73524742);  // 'sRGB'
        out.resize(d.headerSize, 0);        // end points, gamma, V5 fields
    } else if (d.compression == kBiBitfields) {
        for (int i = 0; i < 3; ++i) platform::PutU32(out, d.masks[i]);
    }
    for (std::uint32_t c : d.palette) platform::PutU32(out, c);
    const auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * d.width + x; };
    if (!d.pixels.empty()) {
        PutRows(out, d.width, d.height, d.bitCount,
                [&](int x, int y) { return d.pixels[at(x, y)]; });
    } else if (!d.bitmap.empty()) {
        out.insert(out.end(), d.bitmap.begin(), d.bitmap.end());
    } else {
        out.resize(out.size() + xorSize, 0);
    }
    if (!withMask) return out;
    if (!d.transparent.empty()) {
        PutRows(out, d.width, d.height, 1,
                [&](int x, int y) { return d.transparent[at(x, y)] ? 1u : 0u; });
    } else if (!d.mask.empty()) {
        out.insert(out.end(), d.mask.begin(), d.mask.end());
    } else {
        out.resize(out.size() + maskSize, 0);
    }
    return out;
}

// A full table for 1 to 8 bits of entries first + i * step; none for deeper images.
inline std::vector<std::uint32_t> RampPalette(int bitCount, std::uint32_t step,
                                              std::uint32_t first = 0) {
    std::vector<std::uint32_t> out;
    const std::uint32_t n = bitCount <= 8 ? 1u << bitCount : 0;
    for (std::uint32_t i = 0; i < n; ++i) out.push_back(first + i * step);
    return out;
}

// Grey table, every byte of the colour bitmap `fill` and of the mask `maskFill`, and an image
// size of 0 as some writers leave it.
inline Dib FilledDib(int width, int height, int bitCount, std::uint8_t fill = 0x12,
                     std::uint8_t maskFill = 0x00) {
    Dib d(width, height, bitCount);
    d.sizeImage = 0;
    d.palette = RampPalette(bitCount, 0x010101);
    d.bitmap.assign(Stride(width, bitCount) * height, fill);
    d.mask.assign(Stride(width, 1) * height, maskFill);
    return d;
}

// Table and pixel bytes follow seed, so images with different seeds differ; all opaque.
inline Dib SeededDib(int width, int height, int bitCount, std::uint8_t seed = 0) {
    Dib d(width, height, bitCount);
    d.palette = RampPalette(bitCount, 0x00251A0B, seed * 0x00010101u);
    for (std::uint32_t& c : d.palette) c &= 0xFFFFFF;
    const std::size_t stride = Stride(width, bitCount);
    for (int y = 0; y < height; ++y)
        for (std::size_t b = 0; b < stride; ++b)
            d.bitmap.push_back(
                static_cast<std::uint8_t>(b * 7 + static_cast<std::size_t>(y) * 3 + seed));
    return d;
}

// The 16 colours of the standard VGA palette, as 0x00RRGGBB.
inline std::uint32_t VgaColour(int i) {
    static const std::uint32_t colours[16] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return colours[i & 15];
}

// A 32 x 32, 4-bit image (744 bytes as an icon image) in VGA colour `colour`, the top
// `transparentRows` rows masked out and zero. A non-zero `mark` (its low byte) replaces the
// first two pixels of the bottom row, so that images of one colour still differ.
inline Dib VgaDib(int colour, int transparentRows = 0, int mark = 0) {
    Dib d(32, 32, 4);
    for (int i = 0; i < 16; ++i) d.palette.push_back(VgaColour(i));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool clear = y < transparentRows;
            d.pixels.push_back(clear ? 0u : static_cast<std::uint32_t>(colour & 15));
            d.transparent.push_back(clear);
        }
    }
    if (mark) {
        d.pixels[31 * 32] = static_cast<std::uint32_t>((mark >> 4) & 15);
        d.pixels[31 * 32 + 1] = static_cast<std::uint32_t>(mark & 15);
    }
    return d;
}

}  // namespace glyph::test
