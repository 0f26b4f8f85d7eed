// Bitmap files for tests: the 14-byte file header and a DIB with the picture's height and
// no mask.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "platform/byte_reader.h"
#include "support/dib_builder.h"

namespace glyph::test {

inline Bytes BmpFile(const Dib& d) {
    const Bytes dib = BuildDib(d, true);
    const std::uint32_t masks = d.headerSize < 108 && d.compression == kBiBitfields ? 12 : 0;
    const auto offBits =
        static_cast<std::uint32_t>(14 + d.headerSize + masks + 4 * d.palette.size());
    Bytes out;
    platform::PutU16(out, 0x4D42);  // "BM"
    platform::PutU32(out, static_cast<std::uint32_t>(14 + dib.size()));
    platform::PutU32(out, 0);
    platform::PutU32(out, offBits);
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

// A bitmap file's picture: a table of i * 0x030201 and every byte of the bitmap `fill`; a
// negative height is stored as it is, a top-down bitmap.
inline Dib BitmapDib(int width, int height, int bitCount, std::uint8_t fill = 0x5A) {
    Dib d(width, std::abs(height), bitCount);
    d.storedHeight = height;
    d.palette = RampPalette(bitCount, 0x030201);
    d.bitmap.assign(Stride(width, bitCount) * d.height, fill);
    return d;
}

}  // namespace glyph::test
