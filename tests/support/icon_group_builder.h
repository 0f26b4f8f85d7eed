// Icon group resources for the module builders: the 6-byte header and one 14-byte entry per
// image, each naming its image by resource id.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/byte_reader.h"
#include "support/ico_builder.h"

namespace glyph::test {

// One 14-byte entry of an icon group resource.
struct IconGroupEntryDef {
    std::uint8_t width = 32;  // 0 means 256
    std::uint8_t height = 32;
    std::uint8_t colourCount = 0;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 0;
    std::uint32_t bytesInImage = 0;
    std::uint16_t id = 0;
};

inline platform::Bytes IconGroupBytes(const std::vector<IconGroupEntryDef>& entries,
                                      std::uint16_t type = 1) {
    platform::Bytes out;
    platform::PutU16(out, 0);
    platform::PutU16(out, type);
    platform::PutU16(out, static_cast<std::uint16_t>(entries.size()));
    for (const auto& e : entries) {
        out.push_back(e.width);
        out.push_back(e.height);
        out.push_back(e.colourCount);
        out.push_back(0);
        platform::PutU16(out, e.planes);
        platform::PutU16(out, e.bitCount);
        platform::PutU32(out, e.bytesInImage);
        platform::PutU16(out, e.id);
    }
    return out;
}

// The group entry of an icon file's image, naming image id.
inline IconGroupEntryDef GroupEntryOf(const IcoEntry& e, std::uint16_t id) {
    return {e.width, e.height, e.colours, 1, e.bitCount, static_cast<std::uint32_t>(e.image.size()),
            id};
}

}  // namespace glyph::test
