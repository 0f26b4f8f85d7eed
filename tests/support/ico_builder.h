// Icon files for tests: the 6-byte header, one 16-byte directory entry per image, the images
// in order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/byte_reader.h"
#include "support/dib_builder.h"

namespace glyph::test {

// One image of an icon file (or of a module's icon group) and what its entry says of it.
struct IcoEntry {
    // An image the builder makes, the entry saying what it is.
    IcoEntry(const Dib& d) : IcoEntry(BuildDib(d), d.width, d.height, d.bitCount) {}
    // Any image bytes (a PNG, a damaged image), the entry saying the given size and depth.
    IcoEntry(Bytes bytes, int w, int h, int bits)
        : width(static_cast<std::uint8_t>(w)),
          height(static_cast<std::uint8_t>(h)),
          colours(static_cast<std::uint8_t>(bits <= 4 ? 1 << bits : 0)),
          bitCount(static_cast<std::uint16_t>(bits)),
          image(std::move(bytes)) {}
    // Every field of the entry as given.
    IcoEntry(std::uint8_t w, std::uint8_t h, std::uint8_t colourCount, std::uint16_t bits,
             Bytes bytes)
        : width(w), height(h), colours(colourCount), bitCount(bits), image(std::move(bytes)) {}

    std::uint8_t width, height;  // 0 means 256
    std::uint8_t colours;
    std::uint16_t bitCount;
    Bytes image;
};

// type 1 is an icon file, 2 a cursor file.
inline Bytes IcoFile(const std::vector<IcoEntry>& entries, std::uint16_t type = 1) {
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
        platform::PutU16(out, 1);  // planes
        platform::PutU16(out, e.bitCount);
        platform::PutU32(out, static_cast<std::uint32_t>(e.image.size()));
        platform::PutU32(out, offset);
        offset += static_cast<std::uint32_t>(e.image.size());
    }
    for (const auto& e : entries) out.insert(out.end(), e.image.begin(), e.image.end());
    return out;
}

}  // namespace glyph::test
