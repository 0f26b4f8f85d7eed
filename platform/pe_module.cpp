#include "platform/pe_module.h"

#include <algorithm>
#include <map>

#include "platform/byte_reader.h"
#include "platform/ne_layout.h"
#include "platform/pe_layout.h"

namespace platform {
namespace {

constexpr std::uint32_t kHighBit = kResHighBit;
// The least a file's tree grows by: one read serves the tables of many look-ups.
constexpr std::uint64_t kTreeStep = 64 * 1024;
constexpr std::uint64_t kTreeRoom = 1024 * 1024;
// The first read ends at a page's end: the root and type directories are most often all a
// module without icons needs.
constexpr std::uint64_t kTreePage = 4096;

char16_t AsciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? c - (u'a' - u'A') : c; }

}  // namespace

struct PeModule::DirectoryEntry {
    std::uint32_t name = 0;    // high bit: offset of a counted UTF-16 string, else an identifier
    std::uint32_t target = 0;  // high bit: offset of a subdirectory, else of a data entry
};

// The addresses a section holds in the file: [first, end), its size in memory cut at its
// raw data (the zero-filled tail past the raw data is not in the file).
std::pair<std::uint64_t, std::uint64_t> PeModule::addressesOf(const Section& s) {
    const std::uint32_t span = s.virtualSize ? s.virtualSize : s.rawSize;
    return {s.virtualAddress, std::uint64_t{s.virtualAddress} + std::min(span, s.rawSize)};
}

// The offset of rva from the start of the section's file data, when the section holds it.
std::optional<std::uint32_t> PeModule::offsetInSection(const Section& s, std::uint32_t rva) {
    const auto [first, end] = addressesOf(s);
    if (rva < first || rva >= end) return std::nullopt;
    return static_cast<std::uint32_t>(rva - first);
}

// How much of a section's raw data the file holds; nullopt when it starts past the end.
std::optional<std::uint64_t> PeModule::dataInFile(const Section& s) const {
    if (s.rawPointer > m_size) return std::nullopt;
    return std::min<std::uint64_t>(s.rawSize, m_size - s.rawPointer);
}

// The first section in the table that holds rva, with rva's offset in it. Most often that is
// the tree's own section, which is looked at first when no section before it holds any of
// its addresses.
std::optional<std::pair<std::size_t, std::uint32_t>> PeModule::holderOf(std::uint32_t rva) const {
    if (m_treeSectionFirst) {
        if (const auto delta = offsetInSection(m_sections[m_treeSection], rva))
            return std::pair{m_treeSection, *delta};
    }
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        if (const auto delta = offsetInSection(m_sections[i], rva)) return std::pair{i, *delta};
    }
    return std::nullopt;
}

// Calls fn(entry, its offset) for each entry of the directory at dir, named then
// identified, as stored; a count that runs past the section is cut to the entries
// that are there.
template <typename Fn>
void PeModule::forEachEntry(std::uint64_t dir, Fn&& fn) const {
    const std::uint64_t first = dir + kResDirectoryHeaderBytes;
    const auto named = treeU16(dir + kResNamedCountAt);
    const auto ids = treeU16(dir + kResIdCountAt);
    if (!named || !ids) return;
    const std::uint64_t count = std::uint64_t{*named} + *ids;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t at = first + kResEntryBytes * i;
        if (!treeHas(at, kResEntryBytes)) return;
        const DirectoryEntry e{*treeU32(at + kResEntryNameAt), *treeU32(at + kResEntryTargetAt)};
        if (!fn(e, at)) return;
    }
}

bool PeModule::treeHas(std::uint64_t at, std::uint64_t length) const {
    if (length > UINT64_MAX - at) return false;
    growTree(at + length);
    return m_tree.has(at, length);
}

std::optional<std::uint16_t> PeModule::treeU16(std::uint64_t at) const {
    return treeHas(at, 2) ? m_tree.u16(at) : std::nullopt;
}

std::optional<std::uint32_t> PeModule::treeU32(std::uint64_t at) const {
    return treeHas(at, 4) ? m_tree.u32(at) : std::nullopt;
}

// The tree's bytes: all of them in memory; from a file, read on until they cover [0, end)
// when the tree reaches that far. A file cut short ends the tree where reading stopped.
void PeModule::growTree(std::uint64_t end) const {
    if (end <= m_tree.size() || m_inMemory || end > m_treeLength) return;
    const std::uint64_t have = m_treeRead.size();
    // In steps within the room reserved below, which cost no copy; doubling past it.
    const std::uint64_t step = have == 0          ? kTreePage - m_treeOffset % kTreePage
                               : have < kTreeRoom ? kTreeStep
                                                  : have;
    const std::uint64_t want = std::min(m_treeLength, std::max(end, have + step));
    // Room for the tables of most modules at once, so that growing copies nothing; only
    // the part read is ever touched.
    if (have == 0) m_treeRead.reserve(static_cast<std::size_t>(std::min(m_treeLength, kTreeRoom)));
    m_treeRead.resize(static_cast<std::size_t>(want));
    if (!m_file->readInto(m_treeOffset + have, want - have, m_treeRead.data() + have)) {
        m_treeRead.resize(static_cast<std::size_t>(have));
        m_treeLength = have;
    }
    m_tree = ByteReader(m_treeRead);
}

std::size_t PeModule::resourceCount(std::uint16_t type) const {
    const TypeIndex* index = typeIndex(type);
    return index ? index->entries.size() : 0;
}

std::optional<ResourceName> PeModule::resourceName(const ResourceEntry& entry) const {
    const auto at = entryOffset(entry);
    if (!at) return std::nullopt;
    const auto name = treeU32(*at + kResEntryNameAt);
    return name ? entryName(*name) : std::nullopt;
}

std::optional<std::uint16_t> PeModule::resourceLanguage(const ResourceEntry& entry) const {
    const auto at = entryOffset(entry);
    const auto target = at ? treeU32(*at + kResEntryTargetAt) : std::nullopt;
    const auto languages = target ? subdirectory(*target) : std::nullopt;
    if (!languages) return std::nullopt;
    std::optional<std::uint16_t> language;
    forEachEntry(*languages, [&](const DirectoryEntry& e, std::uint64_t) {
        if (!(e.name & kHighBit)) language = static_cast<std::uint16_t>(e.name);
        return false;
    });
    return language;
}

std::optional<ResourceData> PeModule::locateResource(const ResourceEntry& entry) const {
    const auto at = entryOffset(entry);
    if (!at) return std::nullopt;
    return dataAt(*at);
}

std::optional<ResourceData> PeModule::dataAt(std::uint64_t entry) const {
    const auto target = treeU32(entry + kResEntryTargetAt);
    return target ? dataOf(*target) : std::nullopt;
}

std::optional<ResourceData> PeModule::locateResource(std::uint16_t type,
                                                     const ResourceName& name) const {
    const TypeIndex* index = typeIndex(type);
    if (!index) return std::nullopt;
    if (name.isId) {
        const std::uint64_t key = std::uint64_t{name.id} << 32;
        const auto it = std::lower_bound(index->byId.begin(), index->byId.end(), key);
        if (it == index->byId.end() || (*it >> 32) != name.id) return std::nullopt;
        return dataAt(index->entries[*it & 0xFFFFFFFFu]);
    }
    for (const std::uint32_t at : index->entries) {
        const auto field = treeU32(at + kResEntryNameAt);
        if (field && entryMatches(*field, name)) return dataAt(at);
    }
    return std::nullopt;
}

bool PeModule::readResource(const ResourceData& data, std::uint8_t* out,
                            std::uint64_t length) const {
    length = std::min<std::uint64_t>(length, data.size);
    if (!m_inMemory) return m_file->readInto(data.offset, length, out);
    const auto range = ByteReader(m_buffer).sub(data.offset, length);
    if (!range) return false;
    std::copy(range->bytes().begin(), range->bytes().end(), out);
    return true;
}

std::optional<Bytes> PeModule::readResource(const ResourceData& data, std::uint64_t limit) const {
    Bytes out(static_cast<std::size_t>(std::min<std::uint64_t>(limit, data.size)));
    if (!readResource(data, out.data(), out.size())) return std::nullopt;
    return out;
}

std::optional<Bytes> PeModule::findResource(const ResourceEntry& entry) const {
    const auto data = locateResource(entry);
    return data ? readResource(*data) : std::nullopt;
}

std::optional<Bytes> PeModule::findResource(std::uint16_t type, const ResourceName& name) const {
    const auto data = locateResource(type, name);
    return data ? readResource(*data) : std::nullopt;
}

// Reads the headers and the section table and finds the resource tree; false when this is
// no PE image.
bool PeModule::parse() {
    Bytes dos;
    if (!read(0, kDosHeaderBytes, dos) || dos[0] != 'M' || dos[1] != 'Z') return false;
    const std::uint64_t pe = *ByteReader(dos).u32(kDosNewHeaderAt);
    Bytes header;
    if (!read(pe, kPeHeaderBytes, header)) return false;
    const ByteReader h(header);
    if (h.u32(0) != kPeSignature) return false;
    const std::uint16_t sectionCount = *h.u16(kCoffSectionCountAt);
    const std::uint16_t optionalSize = *h.u16(kCoffOptionalSizeAt);

    const std::uint64_t optOffset = pe + kPeHeaderBytes;
    Bytes optional;
    if (!read(optOffset, optionalSize, optional)) return false;
    const ByteReader opt(optional);
    const auto magic = opt.u16(kOptMagicAt);
    std::uint64_t countField = 0;
    if (magic == kPe32Magic) {
        countField = kPe32DirectoryCountAt;
    } else if (magic == kPe32PlusMagic) {
        countField = kPe32PlusDirectoryCountAt;
    } else {
        return false;
    }
    const std::uint64_t directories = countField + 4;
    const auto dirCount = opt.u32(countField);
    if (!dirCount || optionalSize < directories) return false;

    Bytes table;
    if (!read(optOffset + optionalSize, kSectionHeaderBytes * sectionCount, table)) {
        return false;
    }
    const ByteReader t(table);
    m_sections.reserve(sectionCount);
    for (std::uint64_t i = 0; i < sectionCount; ++i) {
        const std::uint64_t s = kSectionHeaderBytes * i;
        m_sections.push_back({*t.u32(s + kSectionVirtualAddressAt),
                              *t.u32(s + kSectionVirtualSizeAt), *t.u32(s + kSectionRawPointerAt),
                              *t.u32(s + kSectionRawSizeAt)});
    }

    // A module without a resource directory is still a module; it just has no resources.
    const std::uint64_t entry = directories + kDataDirectoryBytes * kResourceDirectoryIndex;
    if (*dirCount <= kResourceDirectoryIndex || optionalSize < entry + kDataDirectoryBytes)
        return true;
    const std::uint32_t rva = *opt.u32(entry + kDataDirectoryAddressAt);
    const std::uint32_t size = *opt.u32(entry + kDataDirectorySizeAt);
    if (rva == 0 || size == 0) return true;
    // The tree's offsets are relative to the directory and confined to its section.
    if (const auto holder = holderOf(rva)) {
        const auto [i, delta] = *holder;
        const Section& s = m_sections[i];
        const auto own = addressesOf(s);
        m_treeSection = i;
        m_treeSectionFirst =
            std::none_of(m_sections.begin(), m_sections.begin() + static_cast<std::ptrdiff_t>(i),
                         [&](const Section& earlier) {
                             const auto other = addressesOf(earlier);
                             return other.first < own.second && own.first < other.second;
                         });
        const auto length = dataInFile(s);
        if (length && delta <= *length) {
            m_treeOffset = s.rawPointer + delta;
            m_treeLength = *length - delta;
        }
    }
    if (m_inMemory) m_tree = *ByteReader(m_buffer).sub(m_treeOffset, m_treeLength);
    return true;
}

// Exactly length bytes of the image at offset; false when they are not all there.
bool PeModule::read(std::uint64_t offset, std::uint64_t length, Bytes& out) const {
    if (!m_inMemory) return m_file->readAt(offset, length, out);
    const auto range = ByteReader(m_buffer).sub(offset, length);
    if (!range) return false;
    out.assign(range->bytes().begin(), range->bytes().end());
    return true;
}

// Where the first language's data of a name-level entry's target lies: inside the data in
// the file of the section that holds it.
std::optional<ResourceData> PeModule::dataOf(std::uint32_t target) const {
    const auto languages = subdirectory(target);
    if (!languages) return std::nullopt;
    std::optional<DirectoryEntry> first;
    forEachEntry(*languages, [&](const DirectoryEntry& e, std::uint64_t) {
        first = e;
        return false;
    });
    // The language level holds data entries; a subdirectory there is a malformed tree.
    if (!first || (first->target & kHighBit)) return std::nullopt;
    const std::uint64_t entry = first->target;
    if (!treeHas(entry, kResDataEntryBytes)) return std::nullopt;
    const std::uint32_t rva = *treeU32(entry + kResDataAddressAt);
    const std::uint32_t size = *treeU32(entry + kResDataSizeAt);
    const auto holder = holderOf(rva);
    if (!holder) return std::nullopt;
    const auto [i, delta] = *holder;
    const Section& s = m_sections[i];
    const auto length = dataInFile(s);
    if (!length || delta > *length || size > *length - delta) return std::nullopt;
    return ResourceData{s.rawPointer + delta, size};
}

// The directory at offset, when its header lies inside the resource section.
std::optional<std::uint64_t> PeModule::subdirectory(std::uint32_t target) const {
    if (!(target & kHighBit)) return std::nullopt;
    const std::uint64_t offset = target & ~kHighBit;
    if (!treeHas(offset, kResDirectoryHeaderBytes)) return std::nullopt;
    return offset;
}

// Where the stored characters of a named entry lie in the tree, when inside the section.
std::optional<PeModule::NameChars> PeModule::nameString(std::uint32_t field) const {
    const std::uint64_t at = field & ~kHighBit;
    const auto length = treeU16(at);
    if (!length || !treeHas(at + 2, 2 * std::uint64_t{*length})) return std::nullopt;
    return NameChars{at + 2, *length};
}

std::optional<ResourceName> PeModule::entryName(std::uint32_t field) const {
    if (!(field & kHighBit)) return ResourceName::fromId(static_cast<std::uint16_t>(field));
    const auto chars = nameString(field);
    if (!chars) return std::nullopt;
    ResourceName n;
    n.isId = false;
    n.name.resize(chars->count);
    for (std::size_t i = 0; i < n.name.size(); ++i)
        n.name[i] = static_cast<char16_t>(*treeU16(chars->at + 2 * i));
    return n;
}

// Compared where it is stored, without building the name.
bool PeModule::entryMatches(std::uint32_t field, const ResourceName& name) const {
    if (!(field & kHighBit)) return name.isId && (field & 0xFFFF) == name.id;
    if (name.isId) return false;
    const auto chars = nameString(field);
    if (!chars || chars->count != name.name.size()) return false;
    // Resource compilers store names upper-case; look-ups ignore ASCII case.
    for (std::size_t i = 0; i < name.name.size(); ++i) {
        const auto c = static_cast<char16_t>(*treeU16(chars->at + 2 * i));
        if (AsciiUpper(c) != AsciiUpper(name.name[i])) return false;
    }
    return true;
}

// The name-level directory of an integer type; the root's first entry of that id wins.
// The walk is fixed at three levels (type, name, language), so an entry that points
// back at a parent directory cannot make it loop.
std::optional<std::uint64_t> PeModule::typeDirectory(std::uint16_t type) const {
    if (!treeHas(0, kResDirectoryHeaderBytes)) return std::nullopt;
    std::optional<std::uint64_t> dir;
    forEachEntry(0, [&](const DirectoryEntry& e, std::uint64_t) {
        if ((e.name & kHighBit) || (e.name & 0xFFFF) != type) return true;
        dir = subdirectory(e.target);
        return false;
    });
    return dir;
}

PeModule::TypeIndex PeModule::buildIndex(std::uint64_t dir) const {
    TypeIndex index;
    forEachEntry(dir, [&](const DirectoryEntry& e, std::uint64_t at) {
        const bool named = e.name & kHighBit;
        if (named && !nameString(e.name)) return true;
        if (!named) {
            index.byId.push_back((std::uint64_t{e.name & 0xFFFF} << 32) | index.entries.size());
        }
        index.entries.push_back(static_cast<std::uint32_t>(at));
        return true;
    });
    // Resource compilers store identifiers in ascending order: then there is nothing to sort.
    if (!std::is_sorted(index.byId.begin(), index.byId.end()))
        std::sort(index.byId.begin(), index.byId.end());
    return index;
}

// The type's index, built on first use; null when the module has no such type.
const PeModule::TypeIndex* PeModule::typeIndex(std::uint16_t type) const {
    if (!m_lastIndex || m_lastType != type) {
        auto [it, inserted] = m_types.try_emplace(type);
        if (inserted) {
            if (const auto dir = typeDirectory(type)) it->second = buildIndex(*dir);
        }
        m_lastType = type;
        m_lastIndex = &it->second;
    }
    return *m_lastIndex ? &**m_lastIndex : nullptr;
}

std::optional<std::uint64_t> PeModule::entryOffset(const ResourceEntry& entry) const {
    const TypeIndex* index = typeIndex(entry.type);
    if (!index || entry.index >= index->entries.size()) return std::nullopt;
    return index->entries[entry.index];
}

std::unique_ptr<PeModule> PeModule::fromBytes(Bytes bytes) {
    std::unique_ptr<PeModule> module(new PeModule);
    module->m_buffer = std::move(bytes);
    module->m_inMemory = true;
    module->m_size = module->m_buffer.size();
    if (!module->parse()) return nullptr;
    return module;
}

std::unique_ptr<PeModule> PeModule::open(InputFile& file) {
    if (!file.isOpen()) return nullptr;
    std::unique_ptr<PeModule> module(new PeModule);
    module->m_file = &file;
    module->m_size = file.size();
    if (!module->parse()) return nullptr;
    return module;
}

std::unique_ptr<PeModule> PeModule::open(const std::string& path) {
    std::unique_ptr<PeModule> module(new PeModule);
    if (!module->m_own.open(path)) return nullptr;
    module->m_own.bufferReads();
    module->m_size = module->m_own.size();
    if (!module->parse()) return nullptr;
    return module;
}

bool EnumResourceEntries(const PeModule& module, std::uint16_t type,
                         const std::function<bool(const ResourceEntry&)>& fn) {
    const std::size_t count = module.resourceCount(type);
    for (std::size_t i = 0; i < count; ++i) {
        if (!fn(ResourceEntry{type, i})) break;
    }
    return count > 0;
}

bool EnumResourceNames(const PeModule& module, std::uint16_t type,
                       const std::function<bool(const ResourceName&)>& fn) {
    return EnumResourceEntries(module, type, [&](const ResourceEntry& entry) {
        const auto name = module.resourceName(entry);
        return !name || fn(*name);
    });
}

}  // namespace platform
