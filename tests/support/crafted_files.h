// Small files that claim far more work than their size: many icon groups naming one huge
// image, overlapping groups of 65,535 entries, PNG chunks claiming gigabytes.
#pragma once

#include <QBuffer>
#include <QImage>
#include <cstdint>
#include <vector>

#include "platform/byte_reader.h"
#include "support/ne_builder.h"
#include "support/pe_builder.h"

namespace glyph::test {

// A 1024 x 1024 PNG of one colour: a few KB that decode to 4 MB.
inline platform::Bytes HugePng() {
    QImage image(1024, 1024, QImage::Format_ARGB32);
    image.fill(qRgba(10, 20, 30, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return platform::Bytes(bytes.begin(), bytes.end());
}

// A 1 x 1 PNG whose sPLT chunk claims 2 GB, right after IHDR.
inline platform::Bytes ClaimingPng() {
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    platform::Bytes out(bytes.begin(), bytes.begin() + 33);
    for (std::uint8_t b : {0x7F, 0xFF, 0xFF, 0x00}) out.push_back(b);
    for (std::uint8_t c : {'s', 'P', 'L', 'T', 'a', '\0', '\x08'}) out.push_back(c);
    out.insert(out.end(), bytes.begin() + 33, bytes.end());
    return out;
}

// A PE library of `groups` icon groups that all name one image.
inline platform::Bytes PeGroupsNamingOneImage(std::size_t groups, const platform::Bytes& image,
                                              std::uint8_t side) {
    PeTypeDef groupType{14, {}};
    const platform::Bytes group =
        IconGroupBytes({{side, side, 0, 1, 32, static_cast<std::uint32_t>(image.size()), 1}});
    for (std::size_t i = 0; i < groups; ++i)
        groupType.resources.push_back(
            {platform::ResourceName::fromId(static_cast<std::uint16_t>(i + 1)), group});
    PeTypeDef imageType{3, {{platform::ResourceName::fromId(1), image}}};
    return BuildPeImage(PeResourceSection({groupType, imageType}));
}

// A 16-bit module whose `groups` icon groups start 16 bytes apart inside one block of 0xFF
// bytes: each claims 65,535 entries (917 KB) of which the choice falls on image 0x7FFF.
inline platform::Bytes NeOverlappingGroups(std::size_t groups) {
    const std::size_t blockBytes = 6 + 65535 * 14 + 16 * groups;
    std::vector<NeResourceDef> groupDefs;
    NeResourceDef block(0x8001, platform::Bytes(blockBytes, 0xFF));
    groupDefs.push_back(block);
    NeTypeDef images{0x8003, {NeResourceDef(0xFFFF, BuildDib(SeededDib(32, 32, 4, 7)))}};
    // Lay out once to learn where the block went, then point every group into it.
    const NeModuleBytes first = BuildNeModule({NeTypeDef{0x800E, groupDefs}, images});
    const auto unit = static_cast<std::uint16_t>(first.blockOffsets[0][0] / 16);
    for (std::size_t i = 1; i < groups; ++i) {
        NeResourceDef shared(static_cast<std::uint16_t>(0x8001 + i), {});
        shared.blockOffset = static_cast<std::uint16_t>(unit + i);
        shared.blockLength = 1;
        groupDefs.push_back(shared);
    }
    return BuildNeModule({NeTypeDef{0x800E, groupDefs}, images}).bytes;
}

}  // namespace glyph::test
