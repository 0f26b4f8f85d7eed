#include "platform/pe_module.h"

#include <QFile>
#include <algorithm>

#include "platform/byte_reader.h"

namespace platform {
namespace {

constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::uint64_t kDirectoryHeaderSize = 16;
constexpr std::uint64_t kDirectoryEntrySize = 8;
constexpr std::uint64_t kDataEntrySize = 16;
constexpr std::uint64_t kSectionHeaderSize = 40;
constexpr std::uint32_t kResourceDirectoryIndex = 2;

struct Section {
    std::uint32_t virtualAddress = 0;
    std::uint32_t virtualSize = 0;  // the size in memory, or the raw size when 0
    std::uint32_t rawPointer = 0;
    std::uint32_t rawSize = 0;
};

struct DirectoryEntry {
    std::uint32_t name = 0;    // high bit: offset of a counted UTF-16 string, else an identifier
    std::uint32_t target = 0;  // high bit: offset of a subdirectory, else of a data entry
};

char16_t AsciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? c - (u'a' - u'A') : c; }

class PeImage final : public PeModule {
  public:
    void adopt(Bytes bytes) {
        m_buffer = std::move(bytes);
        m_data = ByteReader(m_buffer.data(), m_buffer.size());
    }
    // Maps the file read-only; the mapping lives as long as m_file. False when the file
    // cannot be mapped (the caller then reads it instead).
    bool map(const QString& path) {
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::ReadOnly)) return false;
        const qint64 size = m_file.size();
        const uchar* mapped = size > 0 ? m_file.map(0, size) : nullptr;
        if (!mapped) {
            m_file.close();
            return false;
        }
        m_data = ByteReader(mapped, static_cast<std::size_t>(size));
        return true;
    }

    std::vector<ResourceName> resourceNames(std::uint16_t type) const override {
        std::vector<ResourceName> names;
        const auto dir = typeDirectory(type);
        if (!dir) return names;
        forEachEntry(*dir, [&](const DirectoryEntry& e) {
            if (auto n = entryName(e.name)) names.push_back(std::move(*n));
            return true;
        });
        return names;
    }

    std::optional<std::span<const std::uint8_t>> findResource(
        std::uint16_t type, const ResourceName& name) const override {
        const auto dir = typeDirectory(type);
        if (!dir) return std::nullopt;
        std::optional<DirectoryEntry> found;
        forEachEntry(*dir, [&](const DirectoryEntry& e) {
            if (!entryMatches(e.name, name)) return true;
            found = e;
            return false;
        });
        if (!found) return std::nullopt;
        const auto languages = subdirectory(found->target);
        if (!languages) return std::nullopt;
        std::optional<DirectoryEntry> first;
        forEachEntry(*languages, [&](const DirectoryEntry& e) {
            first = e;
            return false;
        });
        // The language level holds data entries; a subdirectory there is a malformed tree.
        if (!first || (first->target & kHighBit)) return std::nullopt;
        const std::uint64_t entry = first->target;
        const auto rva = m_resources.u32(entry);
        const auto size = m_resources.u32(entry + 4);
        if (!rva || !size || !m_resources.has(entry, kDataEntrySize)) return std::nullopt;
        const auto offset = rvaToOffset(*rva);
        if (!offset) return std::nullopt;
        const auto bytes = m_data.sub(*offset, *size);
        if (!bytes) return std::nullopt;
        return bytes->bytes();
    }

    // Checks the headers and finds the resource section; false when this is no PE image.
    bool parse() {
        if (m_data.u8(0) != 'M' || m_data.u8(1) != 'Z') return false;
        const auto peOffset = m_data.u32(0x3C);
        if (!peOffset) return false;
        const std::uint64_t pe = *peOffset;
        if (m_data.u32(pe) != 0x00004550u) return false;  // "PE\0\0"
        const std::uint64_t coff = pe + 4;
        const auto sectionCount = m_data.u16(coff + 2);
        const auto optionalSize = m_data.u16(coff + 16);
        if (!sectionCount || !optionalSize) return false;
        const std::uint64_t opt = coff + 20;
        const auto magic = m_data.u16(opt);
        std::uint64_t countField = 0;
        if (magic == 0x10B) {
            countField = 92;
        } else if (magic == 0x20B) {
            countField = 108;
        } else {
            return false;
        }
        const std::uint64_t directories = countField + 4;
        const auto dirCount = m_data.u32(opt + countField);
        if (!dirCount || *optionalSize < directories || !m_data.has(opt, *optionalSize)) {
            return false;
        }

        const std::uint64_t sectionTable = opt + *optionalSize;
        if (!m_data.has(sectionTable, kSectionHeaderSize * *sectionCount)) return false;
        m_sections.reserve(*sectionCount);
        for (std::uint64_t i = 0; i < *sectionCount; ++i) {
            const std::uint64_t h = sectionTable + kSectionHeaderSize * i;
            Section section;
            section.virtualSize = *m_data.u32(h + 8);
            section.virtualAddress = *m_data.u32(h + 12);
            section.rawSize = *m_data.u32(h + 16);
            section.rawPointer = *m_data.u32(h + 20);
            m_sections.push_back(section);
        }

        // A module without a resource directory is still a module; it just has no resources.
        const std::uint64_t entry = directories + 8 * kResourceDirectoryIndex;
        if (*dirCount <= kResourceDirectoryIndex || *optionalSize < entry + 8) return true;
        const std::uint32_t rva = *m_data.u32(opt + entry);
        const std::uint32_t size = *m_data.u32(opt + entry + 4);
        if (rva == 0 || size == 0) return true;
        // The tree's offsets are relative to the directory and confined to its section.
        for (const Section& s : m_sections) {
            const auto delta = offsetInSection(s, rva);
            if (!delta) continue;
            const std::uint64_t start = std::uint64_t{s.rawPointer} + *delta;
            if (start > m_data.size()) break;
            const std::uint64_t length =
                std::min<std::uint64_t>(s.rawSize - *delta, m_data.size() - start);
            m_resources = *m_data.sub(start, length);
            break;
        }
        return true;
    }

  private:
    // The offset of rva from the start of the section's file data, when the section holds
    // it and that byte is in the file (not in the zero-filled tail past the raw data).
    static std::optional<std::uint32_t> offsetInSection(const Section& s, std::uint32_t rva) {
        const std::uint32_t span = s.virtualSize ? s.virtualSize : s.rawSize;
        if (rva < s.virtualAddress) return std::nullopt;
        const std::uint32_t delta = rva - s.virtualAddress;
        if (delta >= span || delta >= s.rawSize) return std::nullopt;
        return delta;
    }

    std::optional<std::uint64_t> rvaToOffset(std::uint32_t rva) const {
        for (const Section& s : m_sections) {
            if (const auto delta = offsetInSection(s, rva)) {
                return std::uint64_t{s.rawPointer} + *delta;
            }
        }
        return std::nullopt;
    }

    // The directory at offset, when its header lies inside the resource section.
    std::optional<std::uint64_t> subdirectory(std::uint32_t target) const {
        if (!(target & kHighBit)) return std::nullopt;
        const std::uint64_t offset = target & ~kHighBit;
        if (!m_resources.has(offset, kDirectoryHeaderSize)) return std::nullopt;
        return offset;
    }

    // Calls fn for each entry of the directory at offset, named then identified, as stored;
    // a count that runs past the section is cut to the entries that are there.
    template <typename Fn>
    void forEachEntry(std::uint64_t dir, Fn&& fn) const {
        const auto named = m_resources.u16(dir + 12);
        const auto ids = m_resources.u16(dir + 14);
        if (!named || !ids) return;
        const std::uint64_t first = dir + kDirectoryHeaderSize;
        const std::uint64_t count = std::uint64_t{*named} + *ids;
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t at = first + kDirectoryEntrySize * i;
            const auto name = m_resources.u32(at);
            const auto target = m_resources.u32(at + 4);
            if (!name || !target) return;
            if (!fn(DirectoryEntry{*name, *target})) return;
        }
    }

    std::optional<ResourceName> entryName(std::uint32_t field) const {
        ResourceName n;
        if (!(field & kHighBit)) {
            n.isId = true;
            n.id = static_cast<std::uint16_t>(field & 0xFFFF);
            return n;
        }
        const std::uint64_t at = field & ~kHighBit;
        const auto length = m_resources.u16(at);
        if (!length || !m_resources.has(at + 2, 2 * std::uint64_t{*length})) return std::nullopt;
        n.isId = false;
        n.name.reserve(*length);
        for (std::uint64_t i = 0; i < *length; ++i) {
            n.name.push_back(static_cast<char16_t>(*m_resources.u16(at + 2 + 2 * i)));
        }
        return n;
    }

    // Compared where it is stored, without building the name.
    bool entryMatches(std::uint32_t field, const ResourceName& name) const {
        if (!(field & kHighBit)) return name.isId && (field & 0xFFFF) == name.id;
        if (name.isId) return false;
        const std::uint64_t at = field & ~kHighBit;
        const auto length = m_resources.u16(at);
        if (length != name.name.size() || !m_resources.has(at + 2, 2 * std::uint64_t{*length})) {
            return false;
        }
        // Resource compilers store names upper-case; look-ups ignore ASCII case.
        for (std::size_t i = 0; i < name.name.size(); ++i) {
            const auto c = static_cast<char16_t>(*m_resources.u16(at + 2 + 2 * i));
            if (AsciiUpper(c) != AsciiUpper(name.name[i])) return false;
        }
        return true;
    }

    // The name-level directory of an integer type; the root's first entry of that id wins.
    // The walk is fixed at three levels (type, name, language), so an entry that points
    // back at a parent directory cannot make it loop.
    std::optional<std::uint64_t> typeDirectory(std::uint16_t type) const {
        if (!m_resources.has(0, kDirectoryHeaderSize)) return std::nullopt;
        std::optional<std::uint64_t> dir;
        forEachEntry(0, [&](const DirectoryEntry& e) {
            if ((e.name & kHighBit) || (e.name & 0xFFFF) != type) return true;
            dir = subdirectory(e.target);
            return false;
        });
        return dir;
    }

    QFile m_file;
    Bytes m_buffer;
    ByteReader m_data;
    ByteReader m_resources;
    std::vector<Section> m_sections;
};

}  // namespace

std::unique_ptr<PeModule> PeModule::fromBytes(Bytes bytes) {
    auto module = std::make_unique<PeImage>();
    module->adopt(std::move(bytes));
    if (!module->parse()) return nullptr;
    return module;
}

std::unique_ptr<PeModule> PeModule::open(const QString& path) {
    InputFile probe;
    if (!probe.open(path)) return nullptr;
    // Look at the signatures first so that other files (NE modules among them) are never
    // mapped.
    Bytes head;
    if (!probe.readAt(0, 0x40, head) || head[0] != 'M' || head[1] != 'Z') return nullptr;
    Bytes signature;
    const std::uint64_t peOffset = *ByteReader(head).u32(0x3C);
    if (!probe.readAt(peOffset, 4, signature) || ByteReader(signature).u32(0) != 0x00004550u) {
        return nullptr;
    }

    auto module = std::make_unique<PeImage>();
    if (module->map(path)) {
        if (!module->parse()) return nullptr;
        return module;
    }
    Bytes all;
    if (!probe.readAll(all)) return nullptr;
    return fromBytes(std::move(all));
}

bool EnumResourceNames(const PeModule& module, std::uint16_t type,
                       const std::function<bool(const ResourceName&)>& fn) {
    const auto names = module.resourceNames(type);
    if (names.empty()) return false;
    for (const auto& n : names) {
        if (!fn(n)) break;
    }
    return true;
}

}  // namespace platform
