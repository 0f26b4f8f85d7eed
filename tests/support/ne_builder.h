// Builds 16-bit (NE) modules byte by byte for tests: any resource types in any order, any
// alignment shift, and the kinds of damage a reader has to survive. Also small helpers for
// the icon resources such modules hold.
//
// Layout: DOS header ("MZ", new-header offset at 0x3C), zeros up to the NE header, the
// 64-byte NE header, the resource table right after it (alignment shift, type entries each
// followed by their name entries, closing type 0, tableTail), one zero byte (an empty
// resident name table), then each resource's block in type order, starting on an
// alignment unit and padded with zeros to a whole number of units.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/input_file.h"
#include "support/dib_builder.h"
#include "support/icon_group_builder.h"

namespace glyph::test {

struct NeResourceDef {
    NeResourceDef() = default;
    NeResourceDef(std::uint16_t id_, platform::Bytes bytes_, std::uint16_t flags_ = 0x1C30)
        : id(id_), bytes(std::move(bytes_)), flags(flags_) {}

    std::uint16_t id = 0;  // as stored: 0x8000 | n for an integer identifier
    platform::Bytes bytes;
    std::uint16_t flags = 0x1C30;
    // Stored block offset / length in alignment units instead of those of the laid-out
    // bytes: to share another block or to point anywhere. With blockOffset set the bytes are
    // not written.
    std::optional<std::uint16_t> blockOffset;
    std::optional<std::uint16_t> blockLength;
};

struct NeTypeDef {
    NeTypeDef() = default;
    NeTypeDef(std::uint16_t id_, std::vector<NeResourceDef> resources_)
        : id(id_), resources(std::move(resources_)) {}

    std::uint16_t id = 0;  // as stored: 0x800E icon groups, 0x8003 icon images
    std::vector<NeResourceDef> resources;
    std::optional<std::uint16_t> countField;  // stored instead of resources.size()
};

struct NeOptions {
    std::uint16_t alignShift = 4;              // lays out the blocks and is stored
    std::optional<std::uint16_t> storedShift;  // stored instead of alignShift
    std::uint32_t newHeaderOffset = 0x80;      // at least 0x40
    std::array<std::uint8_t, 2> signature = {'N', 'E'};
    bool closeTable = true;        // write the closing type identifier 0
    bool noResourceTable = false;  // store resident name table offset = resource table offset
    platform::Bytes tableTail;     // after the closing 0: resource name strings, junk
    std::optional<std::uint16_t> resourceTableOffset;      // stored, relative to the NE header
    std::optional<std::uint16_t> residentNameTableOffset;  // likewise
};

struct NeModuleBytes {
    platform::Bytes bytes;
    std::uint64_t neOffset = 0;     // file offset of the NE header
    std::uint64_t tableOffset = 0;  // file offset of the resource table (its shift word)
    std::vector<std::uint64_t> typeEntryOffsets;               // file offset of each type entry
    std::vector<std::vector<std::uint64_t>> nameEntryOffsets;  // [type][resource]
    std::vector<std::vector<std::uint64_t>> blockOffsets;  // [type][resource]; 0 when not laid out
};

inline NeModuleBytes BuildNeModule(const std::vector<NeTypeDef>& types,
                                   const NeOptions& options = {}) {
    using platform::PutU16;
    using platform::PutU32;
    using platform::SetU16;
    if (options.newHeaderOffset < 0x40 || options.alignShift > 15) {
        throw std::invalid_argument("NE builder: header offset below 0x40 or shift above 15");
    }
    NeModuleBytes m;
    platform::Bytes& out = m.bytes;
    out.assign(options.newHeaderOffset, 0);
    out[0] = 'M';
    out[1] = 'Z';
    platform::SetU32(out, 0x3C, options.newHeaderOffset);

    m.neOffset = out.size();
    out.resize(out.size() + 64, 0);
    out[m.neOffset] = options.signature[0];
    out[m.neOffset + 1] = options.signature[1];
    SetU16(out, m.neOffset + 0x0C, 0x0001);
    SetU16(out, m.neOffset + 0x32, 4);
    out[m.neOffset + 0x36] = 2;
    SetU16(out, m.neOffset + 0x3E, 0x0300);

    m.tableOffset = out.size();
    PutU16(out, options.storedShift.value_or(options.alignShift));
    for (const auto& t : types) {
        m.typeEntryOffsets.push_back(out.size());
        PutU16(out, t.id);
        PutU16(out, t.countField.value_or(static_cast<std::uint16_t>(t.resources.size())));
        PutU32(out, 0);
        auto& names = m.nameEntryOffsets.emplace_back();
        for (const auto& r : t.resources) {
            names.push_back(out.size());
            PutU16(out, 0);  // block offset and length, filled in below
            PutU16(out, 0);
            PutU16(out, r.flags);
            PutU16(out, r.id);
            PutU32(out, 0);
        }
    }
    if (options.closeTable) PutU16(out, 0);
    out.insert(out.end(), options.tableTail.begin(), options.tableTail.end());
    const std::uint64_t residentNames = out.size();
    out.push_back(0);

    const std::uint16_t tableField = static_cast<std::uint16_t>(m.tableOffset - m.neOffset);
    const std::uint16_t residentField = static_cast<std::uint16_t>(residentNames - m.neOffset);
    SetU16(out, m.neOffset + 0x24, options.resourceTableOffset.value_or(tableField));
    SetU16(out, m.neOffset + 0x26,
           options.noResourceTable ? options.resourceTableOffset.value_or(tableField)
                                   : options.residentNameTableOffset.value_or(residentField));

    const std::uint64_t unit = std::uint64_t{1} << options.alignShift;
    for (std::size_t ti = 0; ti < types.size(); ++ti) {
        auto& blocks = m.blockOffsets.emplace_back();
        for (std::size_t ri = 0; ri < types[ti].resources.size(); ++ri) {
            const auto& r = types[ti].resources[ri];
            std::uint64_t offsetUnits = 0;
            std::uint64_t lengthUnits = 0;
            if (r.blockOffset) {
                blocks.push_back(0);
                offsetUnits = *r.blockOffset;
            } else {
                out.resize((out.size() + unit - 1) / unit * unit, 0);
                blocks.push_back(out.size());
                offsetUnits = out.size() >> options.alignShift;
                lengthUnits = (r.bytes.size() + unit - 1) / unit;
                out.insert(out.end(), r.bytes.begin(), r.bytes.end());
                out.resize(out.size() + (lengthUnits * unit - r.bytes.size()), 0);
            }
            if (r.blockLength) lengthUnits = *r.blockLength;
            if (offsetUnits > 0xFFFF || lengthUnits > 0xFFFF) {
                throw std::length_error("NE builder: block beyond 16-bit units; raise the shift");
            }
            const std::uint64_t name = m.nameEntryOffsets[ti][ri];
            SetU16(out, name, static_cast<std::uint16_t>(offsetUnits));
            SetU16(out, name + 2, static_cast<std::uint16_t>(lengthUnits));
        }
    }
    return m;
}

// The types of an icon module: one RT_GROUP_ICON resource per group (ids 0x8001 ...) and
// one RT_ICON resource per image (ids 0x8001 ... in group order), the group type first
// unless imagesFirst.
inline std::vector<NeTypeDef> NeIconTypes(const std::vector<std::vector<IcoEntry>>& groups,
                                          bool imagesFirst = false) {
    NeTypeDef groupType(0x800E, {});
    NeTypeDef imageType(0x8003, {});
    std::uint16_t next = 1;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::vector<IconGroupEntryDef> entries;
        for (const IcoEntry& image : groups[g]) {
            entries.push_back(GroupEntryOf(image, next));
            imageType.resources.emplace_back(static_cast<std::uint16_t>(0x8000 | next),
                                             image.image);
            ++next;
        }
        groupType.resources.emplace_back(static_cast<std::uint16_t>(0x8001 + g),
                                         IconGroupBytes(entries));
    }
    if (imagesFirst) return {imageType, groupType};
    return {groupType, imageType};
}

// The same of images of the given sizes, each a SeededDib seeded by its number.
struct NeIconImageDef {
    int width = 32;
    int height = 32;
    int bitCount = 4;
};

inline std::vector<NeTypeDef> NeIconTypes(const std::vector<std::vector<NeIconImageDef>>& sizes,
                                          bool imagesFirst = false) {
    std::vector<std::vector<IcoEntry>> groups;
    std::uint8_t seed = 1;
    for (const auto& sizesOfGroup : sizes) {
        auto& group = groups.emplace_back();
        for (const auto& s : sizesOfGroup)
            group.emplace_back(SeededDib(s.width, s.height, s.bitCount, seed++));
    }
    return NeIconTypes(groups, imagesFirst);
}

}  // namespace glyph::test
