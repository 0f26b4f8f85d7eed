// Builds small PE32 / PE32+ images byte by byte for tests: a resource section from a list
// of types and resources, and an image around any section bytes (hand-made damaged trees
// included). Real modules made by the MinGW tools live in tests/fixtures/pe.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/input_file.h"
#include "platform/pe_module.h"
#include "support/icon_group_builder.h"

namespace glyph::test {

struct PeResourceDef {
    platform::ResourceName name;
    platform::Bytes bytes;  // the first language, 0x409
    // Further languages after it, 0x40A on: the bytes a reader must not take.
    std::vector<platform::Bytes> laterLanguages = {};
};

struct PeTypeDef {
    std::uint16_t id = 0;
    std::vector<PeResourceDef> resources;
};

// A resource section: root, one directory per type, one language directory per resource
// (0x409, then any later languages), then the name strings, the data entries and the data (8-byte
// aligned). Within each directory the named entries come first, otherwise in the order given (a
// resource compiler would also sort them).
inline platform::Bytes PeResourceSection(const std::vector<PeTypeDef>& types,
                                         std::uint32_t sectionRva = 0x1000) {
    using platform::SetU16;
    using platform::SetU32;
    constexpr std::uint32_t kSub = 0x80000000u;
    auto dirSize = [](std::size_t n) { return static_cast<std::uint32_t>(16 + 8 * n); };

    // Offsets of every part, in layout order.
    std::uint32_t at = dirSize(types.size());
    std::vector<std::uint32_t> typeDirs, langDirs, strings, dataEntries, data;
    std::vector<std::size_t> firstLanguage;  // per resource, its first slot in dataEntries
    for (const auto& t : types) {
        typeDirs.push_back(at);
        at += dirSize(t.resources.size());
    }
    for (const auto& t : types) {
        for (const auto& r : t.resources) {
            langDirs.push_back(at);
            at += dirSize(1 + r.laterLanguages.size());
        }
    }
    for (const auto& t : types) {
        for (const auto& r : t.resources) {
            strings.push_back(at);
            if (!r.name.isId) at += static_cast<std::uint32_t>(2 + 2 * r.name.name.size());
        }
    }
    at = (at + 3) & ~3u;
    for (const auto& t : types) {
        for (const auto& r : t.resources) {
            firstLanguage.push_back(dataEntries.size());
            for (std::size_t l = 0; l <= r.laterLanguages.size(); ++l) {
                dataEntries.push_back(at);
                at += 16;
            }
        }
    }
    for (const auto& t : types) {
        for (const auto& r : t.resources) {
            for (std::size_t l = 0; l <= r.laterLanguages.size(); ++l) {
                at = (at + 7) & ~7u;
                data.push_back(at);
                at += static_cast<std::uint32_t>((l ? r.laterLanguages[l - 1] : r.bytes).size());
            }
        }
    }
    platform::Bytes out(at, 0);

    auto writeDirHeader = [&](std::uint32_t dir, std::size_t named, std::size_t ids) {
        SetU16(out, dir + 12, static_cast<std::uint16_t>(named));
        SetU16(out, dir + 14, static_cast<std::uint16_t>(ids));
    };
    writeDirHeader(0, 0, types.size());
    std::size_t flat = 0;
    for (std::size_t ti = 0; ti < types.size(); ++ti) {
        SetU32(out, 16 + 8 * ti, types[ti].id);
        SetU32(out, 20 + 8 * ti, kSub | typeDirs[ti]);
        const auto& res = types[ti].resources;
        std::size_t named = 0;
        for (const auto& r : res) named += r.name.isId ? 0 : 1;
        writeDirHeader(typeDirs[ti], named, res.size() - named);
        // Named entries first, each group in the order given.
        std::size_t slot = 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t ri = 0; ri < res.size(); ++ri) {
                const auto& r = res[ri];
                if (r.name.isId != (pass == 1)) continue;
                const std::size_t k = flat + ri;
                const std::uint32_t entry =
                    typeDirs[ti] + 16 + 8 * static_cast<std::uint32_t>(slot++);
                if (r.name.isId) {
                    SetU32(out, entry, r.name.id);
                } else {
                    SetU32(out, entry, kSub | strings[k]);
                    SetU16(out, strings[k], static_cast<std::uint16_t>(r.name.name.size()));
                    for (std::size_t c = 0; c < r.name.name.size(); ++c) {
                        SetU16(out, strings[k] + 2 + 2 * c, r.name.name[c]);
                    }
                }
                SetU32(out, entry + 4, kSub | langDirs[k]);
                writeDirHeader(langDirs[k], 0, 1 + r.laterLanguages.size());
                for (std::size_t l = 0; l <= r.laterLanguages.size(); ++l) {
                    const std::size_t d = firstLanguage[k] + l;
                    const platform::Bytes& bytes = l ? r.laterLanguages[l - 1] : r.bytes;
                    const auto langEntry = langDirs[k] + 16 + 8 * static_cast<std::uint32_t>(l);
                    SetU32(out, langEntry, 0x409 + static_cast<std::uint32_t>(l));
                    SetU32(out, langEntry + 4, dataEntries[d]);
                    SetU32(out, dataEntries[d], sectionRva + data[d]);
                    SetU32(out, dataEntries[d] + 4, static_cast<std::uint32_t>(bytes.size()));
                    std::copy(bytes.begin(), bytes.end(), out.begin() + data[d]);
                }
            }
        }
        flat += res.size();
    }
    return out;
}

inline platform::ResourceName PeName(std::u16string name) { return {false, 0, std::move(name)}; }

// The types of an icon module: one RT_GROUP_ICON resource per group (ids 1 ...) and one
// RT_ICON resource per image (ids 1 ... in group order), the group type first unless
// imagesFirst.
inline std::vector<PeTypeDef> PeIconTypes(const std::vector<std::vector<IcoEntry>>& groups,
                                          bool imagesFirst = false) {
    PeTypeDef groupType{14, {}};
    PeTypeDef imageType{3, {}};
    std::uint16_t next = 1;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::vector<IconGroupEntryDef> entries;
        for (const IcoEntry& image : groups[g]) {
            entries.push_back(GroupEntryOf(image, next));
            imageType.resources.push_back({platform::ResourceName::fromId(next), image.image});
            ++next;
        }
        groupType.resources.push_back(
            {platform::ResourceName::fromId(static_cast<std::uint16_t>(g + 1)),
             IconGroupBytes(entries)});
    }
    if (imagesFirst) return {imageType, groupType};
    return {groupType, imageType};
}

// File offsets of the image built by BuildPeImage.
constexpr std::uint32_t kPeHeaderOffset = 0x40;
constexpr std::uint32_t kPeOptionalHeaderOffset = kPeHeaderOffset + 24;
constexpr std::uint32_t kPeSectionFileOffset = 0x200;

inline std::array<char, 8> PeSectionName(const char* name) {
    std::array<char, 8> out{};
    for (std::size_t i = 0; i < out.size() && name[i]; ++i) out[i] = name[i];
    return out;
}

struct PeSectionDef {
    PeSectionDef(const char* name_, std::uint32_t rva_, platform::Bytes bytes_)
        : name(PeSectionName(name_)), rva(rva_), bytes(std::move(bytes_)) {}

    std::array<char, 8> name{};
    std::uint32_t rva = 0;
    platform::Bytes bytes;
    // Stored instead of the laid-out file offset and raw size: to overlap other sections or
    // point anywhere. With rawPointer set the bytes are not written.
    std::optional<std::uint32_t> rawPointer;
    std::optional<std::uint32_t> rawSize;
};

// An image of the given sections, laid out one after the other from file offset 0x200 (later
// when the section table needs the room), each padded to 0x200 bytes, the resource directory entry
// pointing at the start of section resourceSection (none when it is past the last).
inline platform::Bytes BuildPeImageSections(const std::vector<PeSectionDef>& sections,
                                            std::size_t resourceSection, bool pe32Plus = false) {
    using platform::SetU16;
    using platform::SetU32;
    auto padded = [](std::size_t n) { return (static_cast<std::uint32_t>(n) + 0x1FF) & ~0x1FFu; };
    const std::uint16_t optionalSize = pe32Plus ? 240 : 224;
    const std::uint32_t headers =
        std::max(kPeSectionFileOffset,
                 padded(kPeOptionalHeaderOffset + optionalSize + 40 * sections.size()));
    std::uint32_t end = headers;
    std::vector<std::uint32_t> offsets;
    for (const auto& s : sections) {
        offsets.push_back(end);
        if (!s.rawPointer) end += padded(s.bytes.size());
    }
    platform::Bytes out(end, 0);
    out[0] = 'M';
    out[1] = 'Z';
    SetU32(out, 0x3C, kPeHeaderOffset);
    SetU32(out, kPeHeaderOffset, 0x00004550);  // "PE\0\0"
    const std::uint32_t coff = kPeHeaderOffset + 4;
    SetU16(out, coff, pe32Plus ? 0x8664 : 0x014C);
    SetU16(out, coff + 2, static_cast<std::uint16_t>(sections.size()));
    SetU16(out, coff + 16, optionalSize);
    SetU16(out, coff + 18, 0x2102);  // executable, 32-bit machine / DLL
    const std::uint32_t opt = kPeOptionalHeaderOffset;
    std::uint32_t imageEnd = 0x1000;
    for (const auto& s : sections) {
        imageEnd = std::max(imageEnd, s.rva + ((padded(s.bytes.size()) + 0xFFF) & ~0xFFFu));
    }
    SetU16(out, opt, pe32Plus ? 0x20B : 0x10B);
    SetU32(out, opt + 32, 0x1000);    // section alignment
    SetU32(out, opt + 36, 0x200);     // file alignment
    SetU32(out, opt + 56, imageEnd);  // size of image
    SetU32(out, opt + 60, headers);   // size of headers
    const std::uint32_t dirs = opt + (pe32Plus ? 112 : 96);
    SetU32(out, dirs - 4, 16);  // number of data directories
    if (resourceSection < sections.size()) {
        SetU32(out, dirs + 16, sections[resourceSection].rva);
        SetU32(out, dirs + 20, static_cast<std::uint32_t>(sections[resourceSection].bytes.size()));
    }
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const auto& s = sections[i];
        const std::uint32_t sh = opt + optionalSize + 40 * static_cast<std::uint32_t>(i);
        std::copy(s.name.begin(), s.name.end(), out.begin() + sh);
        SetU32(out, sh + 8, static_cast<std::uint32_t>(s.bytes.size()));
        SetU32(out, sh + 12, s.rva);
        SetU32(out, sh + 16, s.rawSize.value_or(padded(s.bytes.size())));
        SetU32(out, sh + 20, s.rawPointer.value_or(offsets[i]));
        SetU32(out, sh + 36, 0x40000040);  // initialised data, readable
        if (!s.rawPointer) std::copy(s.bytes.begin(), s.bytes.end(), out.begin() + offsets[i]);
    }
    return out;
}

// An image with one section, ".rsrc", holding section at sectionRva (file offset 0x200), and
// the resource directory entry pointing at its start.
inline platform::Bytes BuildPeImage(const platform::Bytes& section, bool pe32Plus = false,
                                    std::uint32_t sectionRva = 0x1000) {
    return BuildPeImageSections({{".rsrc", sectionRva, section}}, 0, pe32Plus);
}

// A resource section of one type, 14, whose directory holds count named entries that all
// share one name string of nameLength characters ('A'), one language directory and one
// data entry with the bytes of group: a small file that lists many long names.
inline platform::Bytes PeSharedNameSection(std::size_t count, std::uint16_t nameLength,
                                           const platform::Bytes& group,
                                           std::uint32_t sectionRva = 0x1000) {
    using platform::SetU16;
    using platform::SetU32;
    constexpr std::uint32_t kSub = 0x80000000u;
    const std::uint32_t typeDir = 24;
    const auto langDir = static_cast<std::uint32_t>(typeDir + 16 + 8 * count);
    const std::uint32_t name = langDir + 24;
    const std::uint32_t dataEntry = (name + 2 + 2u * nameLength + 3) & ~3u;
    const std::uint32_t data = dataEntry + 16;
    platform::Bytes out(data + group.size(), 0);
    SetU16(out, 14, 1);
    SetU32(out, 16, 14);
    SetU32(out, 20, kSub | typeDir);
    SetU16(out, typeDir + 12, static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        SetU32(out, typeDir + 16 + 8 * i, kSub | name);
        SetU32(out, typeDir + 20 + 8 * i, kSub | langDir);
    }
    SetU16(out, langDir + 14, 1);
    SetU32(out, langDir + 16, 0x409);
    SetU32(out, langDir + 20, dataEntry);
    SetU16(out, name, nameLength);
    for (std::uint32_t c = 0; c < nameLength; ++c) SetU16(out, name + 2 + 2 * c, u'A');
    SetU32(out, dataEntry, sectionRva + data);
    SetU32(out, dataEntry + 4, static_cast<std::uint32_t>(group.size()));
    std::copy(group.begin(), group.end(), out.begin() + data);
    return out;
}

}  // namespace glyph::test
