// Builds DIB icon images (header, colour table or bit fields, XOR bitmap, AND mask) and
// one-image icon files around them, for tests that need icon bytes with known pixels.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/byte_reader.h"

namespace dib {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

struct DibImage {
    DibImage(int w, int h, int bits) : width(w), height(h), bitCount(bits) {}

    int width = 0;
    int height = 0;  // the icon's height; the header gets twice this
    int bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t headerSize = 40;  // 40, 108 (V4) or 124 (V5)
    std::uint32_t clrUsed = 0;
    std::uint16_t planes = 1;
    // Colour table entries as 0xRRGGBB, written as they are (indexed images).
    std::vector<std::uint32_t> palette;
    // Red, green, blue and alpha masks for BI_BITFIELDS; alpha only goes into a V4/V5 header.
    std::uint32_t masks[4] = {0, 0, 0, 0};
    // Top row first: a colour index, a packed 16/32-bit value, or 0xRRGGBB for 24 bits.
    std::vector<std::uint32_t> pixels;
    // Top row first, true = transparent; empty means an all-opaque mask.
    std::vector<bool> transparent;
    bool withMask = true;
};

inline std::size_t Stride(int width, int bitCount) {
    return (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
}

// Packs one bottom-up row set of `bits`-wide values, each row padded to 4 bytes.
template <typename Value>
void PutRows(std::vector<std::uint8_t>& out, int width, int height, int bits, Value value) {
    for (int y = height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(Stride(width, bits), 0);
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

inline std::vector<std::uint8_t> Build(const DibImage& d) {
    std::vector<std::uint8_t> out;
    const std::size_t xorSize = Stride(d.width, d.bitCount) * d.height;
    const std::size_t maskSize = d.withMask ? Stride(d.width, 1) * d.height : 0;
    platform::PutU32(out, d.headerSize);
    platform::PutU32(out, static_cast<std::uint32_t>(d.width));
    platform::PutU32(out, static_cast<std::uint32_t>(d.height * 2));
    platform::PutU16(out, d.planes);
    platform::PutU16(out, static_cast<std::uint16_t>(d.bitCount));
    platform::PutU32(out, d.compression);
    platform::PutU32(out, static_cast<std::uint32_t>(xorSize + maskSize));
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
    for (std::uint32_t c : d.palette) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
        out.push_back(static_cast<std::uint8_t>(c >> 16));
        out.push_back(0);
    }
    const auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * d.width + x; };
    PutRows(out, d.width, d.height, d.bitCount, [&](int x, int y) { return d.pixels[at(x, y)]; });
    if (d.withMask) {
        PutRows(out, d.width, d.height, 1, [&](int x, int y) {
            return d.transparent.empty() ? 0u : (d.transparent[at(x, y)] ? 1u : 0u);
        });
    }
    return out;
}

// A one-image icon file: 6-byte header, one 16-byte directory entry, the image.
inline std::vector<std::uint8_t> WrapInIcoFile(std::span<const std::uint8_t> image, int width,
                                               int height, int bitCount) {
    std::vector<std::uint8_t> out;
    platform::PutU16(out, 0);
    platform::PutU16(out, 1);  // icon
    platform::PutU16(out, 1);  // one image
    out.push_back(static_cast<std::uint8_t>(width >= 256 ? 0 : width));
    out.push_back(static_cast<std::uint8_t>(height >= 256 ? 0 : height));
    out.push_back(static_cast<std::uint8_t>(bitCount <= 4 ? (1 << bitCount) % 256 : 0));
    out.push_back(0);
    platform::PutU16(out, 1);  // planes
    platform::PutU16(out, static_cast<std::uint16_t>(bitCount));
    platform::PutU32(out, static_cast<std::uint32_t>(image.size()));
    platform::PutU32(out, 6 + 16);
    out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace dib
