// Test fixtures made in code: icon images, icon files and bitmap files with known bytes.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/byte_reader.h"
#include "support/test_files.h"

namespace glyph::test {

using Bytes = std::vector<std::uint8_t>;

inline int RowBytes(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// An icon image resource: header, colour table, XOR bitmap (filled with fill), AND mask
// (filled with maskFill).
inline Bytes MakeIconImage(int width, int height, int bits, std::uint8_t fill = 0x12,
                           std::uint8_t maskFill = 0x00) {
    Bytes out;
    platform::PutU32(out, 40);
    platform::PutU32(out, static_cast<std::uint32_t>(width));
    platform::PutU32(out, static_cast<std::uint32_t>(height * 2));
    platform::PutU16(out, 1);
    platform::PutU16(out, static_cast<std::uint16_t>(bits));
    for (int i = 0; i < 6; ++i) platform::PutU32(out, 0);
    const int colours = bits <= 8 ? (1 << bits) : 0;
    for (int i = 0; i < colours; ++i)
        platform::PutU32(out, static_cast<std::uint32_t>(i * 0x010101));
    out.insert(out.end(), static_cast<std::size_t>(RowBytes(width, bits) * height), fill);
    out.insert(out.end(), static_cast<std::size_t>(RowBytes(width, 1) * height), maskFill);
    return out;
}

struct IcoEntry {
    std::uint8_t width, height, colours;
    std::uint16_t bits;
    Bytes image;
};

inline IcoEntry Entry(int w, int h, int bits, std::uint8_t fill = 0x12) {
    const std::uint8_t colours = bits == 1 ? 2 : bits == 4 ? 16 : 0;
    return {static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(h), colours,
            static_cast<std::uint16_t>(bits), MakeIconImage(w, h, bits, fill)};
}

inline Bytes MakeIconFile(const std::vector<IcoEntry>& entries, std::uint16_t type = 1) {
    Bytes out;
    platform::PutU16(out, 0);
    platform::PutU16(out, type);
    platform::PutU16(out, static_cast<std::uint16_t>(entries.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
    for (const auto& e : entries) {
        out.push_back(e.width);
        out.push_back(e.height);
        out.push_back(e.colours);
        out.push_back(0);
        platform::PutU16(out, 1);
        platform::PutU16(out, e.bits);
        platform::PutU32(out, static_cast<std::uint32_t>(e.image.size()));
        platform::PutU32(out, offset);
        offset += static_cast<std::uint32_t>(e.image.size());
    }
    for (const auto& e : entries) out.insert(out.end(), e.image.begin(), e.image.end());
    return out;
}

// A bottom-up BI_RGB bitmap file with a full colour table and rows filled with fill.
inline Bytes MakeBitmapFile(int width, int height, int bits, std::uint8_t fill = 0x5A) {
    const int colours = bits <= 8 ? (1 << bits) : 0;
    const std::uint32_t pixels =
        static_cast<std::uint32_t>(RowBytes(width, bits) * std::abs(height));
    const std::uint32_t offBits = 14 + 40 + 4 * static_cast<std::uint32_t>(colours);
    Bytes out;
    platform::PutU16(out, 0x4D42);
    platform::PutU32(out, offBits + pixels);
    platform::PutU32(out, 0);
    platform::PutU32(out, offBits);
    platform::PutU32(out, 40);
    platform::PutU32(out, static_cast<std::uint32_t>(width));
    platform::PutU32(out, static_cast<std::uint32_t>(height));
    platform::PutU16(out, 1);
    platform::PutU16(out, static_cast<std::uint16_t>(bits));
    platform::PutU32(out, 0);       // BI_RGB
    platform::PutU32(out, pixels);  // size of image
    for (int i = 0; i < 4; ++i) platform::PutU32(out, 0);
    for (int i = 0; i < colours; ++i)
        platform::PutU32(out, static_cast<std::uint32_t>(i * 0x030201));
    out.insert(out.end(), pixels, fill);
    return out;
}

}  // namespace glyph::test
