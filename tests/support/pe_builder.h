// Builds small PE32 / PE32+ images byte by byte for tests: a resource section from a list
// of types and resources, and an image around any section bytes (hand-made damaged trees
// included). Real modules made by the MinGW tools live in tests/fixtures/pe.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/input_file.h"
#include "platform/pe_module.h"

namespace glyph::test {

struct PeResourceDef {
    platform::ResourceName name;
    platform::Bytes bytes;
};

struct PeTypeDef {
    std::uint16_t id = 0;
    std::vector<PeResourceDef> resources;
};

// A resource section: root, one directory per type, one language directory (0x409) per
// resource, then the name strings, the data entries and the data (8-byte aligned). Within
// each directory the named entries come first, otherwise in the order given (a resource
// compiler would also sort them).
inline platform::Bytes PeResourceSection(const std::vector<PeTypeDef>& types,
                                         std::uint32_t sectionRva = 0x1000) {
    using platform::SetU16;
    using platform::SetU32;
    constexpr std::uint32_t kSub = 0x80000000u;
    auto dirSize = [](std::size_t n) { return static_cast<std::uint32_t>(16 + 8 * n); };

    // Offsets of every part, in layout order.
    std::uint32_t at = dirSize(types.size());
    std::vector<std::uint32_t> typeDirs, langDirs, strings, dataEntries, data;
    for (const auto& t : types) {
        typeDirs.push_back(at);
        at += dirSize(t.resources.size());
    }
    for (const auto& t : types) {
        for (std::size_t i = 0; i < t.resources.size(); ++i) {
            langDirs.push_back(at);
            at += dirSize(1);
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
        for (std::size_t i = 0; i < t.resources.size(); ++i) {
            dataEntries.push_back(at);
            at += 16;
        }
    }
    for (const auto& t : types) {
        for (const auto& r : t.resources) {
            at = (at + 7) & ~7u;
            data.push_back(at);
            at += static_cast<std::uint32_t>(r.bytes.size());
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
                writeDirHeader(langDirs[k], 0, 1);
                SetU32(out, langDirs[k] + 16, 0x409);
                SetU32(out, langDirs[k] + 20, dataEntries[k]);
                SetU32(out, dataEntries[k], sectionRva + data[k]);
                SetU32(out, dataEntries[k] + 4, static_cast<std::uint32_t>(r.bytes.size()));
                std::copy(r.bytes.begin(), r.bytes.end(), out.begin() + data[k]);
            }
        }
        flat += res.size();
    }
    return out;
}

inline platform::ResourceName PeName(std::u16string name) { return {false, 0, std::move(name)}; }

// File offsets of the image built by BuildPeImage.
constexpr std::uint32_t kPeHeaderOffset = 0x40;
constexpr std::uint32_t kPeOptionalHeaderOffset = kPeHeaderOffset + 24;
constexpr std::uint32_t kPeSectionFileOffset = 0x200;

// An image with one section, ".rsrc", holding section at sectionRva (file offset 0x200), and
// the resource directory entry pointing at its start.
inline platform::Bytes BuildPeImage(const platform::Bytes& section, bool pe32Plus = false,
                                    std::uint32_t sectionRva = 0x1000) {
    using platform::SetU16;
    using platform::SetU32;
    const std::uint32_t rawSize = (static_cast<std::uint32_t>(section.size()) + 0x1FF) & ~0x1FFu;
    platform::Bytes out(kPeSectionFileOffset + rawSize, 0);
    out[0] = 'M';
    out[1] = 'Z';
    SetU32(out, 0x3C, kPeHeaderOffset);
    SetU32(out, kPeHeaderOffset, 0x00004550);  // "PE\0\0"
    const std::uint32_t coff = kPeHeaderOffset + 4;
    const std::uint16_t optionalSize = pe32Plus ? 240 : 224;
    SetU16(out, coff, pe32Plus ? 0x8664 : 0x014C);
    SetU16(out, coff + 2, 1);
    SetU16(out, coff + 16, optionalSize);
    SetU16(out, coff + 18, 0x2102);  // executable, 32-bit machine / DLL
    const std::uint32_t opt = kPeOptionalHeaderOffset;
    SetU16(out, opt, pe32Plus ? 0x20B : 0x10B);
    SetU32(out, opt + 32, 0x1000);                                      // section alignment
    SetU32(out, opt + 36, 0x200);                                       // file alignment
    SetU32(out, opt + 56, sectionRva + ((rawSize + 0xFFF) & ~0xFFFu));  // size of image
    SetU32(out, opt + 60, kPeSectionFileOffset);                        // size of headers
    const std::uint32_t dirs = opt + (pe32Plus ? 112 : 96);
    SetU32(out, dirs - 4, 16);  // number of data directories
    SetU32(out, dirs + 16, sectionRva);
    SetU32(out, dirs + 20, static_cast<std::uint32_t>(section.size()));
    const std::uint32_t sh = opt + optionalSize;
    const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    std::copy(name, name + 8, out.begin() + sh);
    SetU32(out, sh + 8, static_cast<std::uint32_t>(section.size()));
    SetU32(out, sh + 12, sectionRva);
    SetU32(out, sh + 16, rawSize);
    SetU32(out, sh + 20, kPeSectionFileOffset);
    SetU32(out, sh + 36, 0x40000040);  // initialised data, readable
    std::copy(section.begin(), section.end(), out.begin() + kPeSectionFileOffset);
    return out;
}

}  // namespace glyph::test
