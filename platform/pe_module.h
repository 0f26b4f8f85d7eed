// A 32-bit (PE32) or 64-bit (PE32+) program or library opened as data only: the headers and
// the section table are read from the file; nothing of the module is mapped or run. The
// resource tree is read from its start only as far as look-ups reach (the tables come
// before the data in the modules resource compilers make), and each resource's bytes are
// read when asked for, wherever its section is: a module costs the memory of its tree,
// not of its data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/input_file.h"
#include "platform/resource_types.h"

namespace platform {

// A resource type or name: an integer identifier or a (UTF-16) string.
struct ResourceName {
    bool isId = true;
    std::uint16_t id = 0;
    std::u16string name;

    static ResourceName fromId(std::uint16_t v) { return {true, v, {}}; }
    bool operator==(const ResourceName&) const = default;
};

// A resource by its place among the resources of its type, in directory order (named
// entries first, then integer identifiers, as stored): what the enumeration hands out.
struct ResourceEntry {
    std::uint16_t type = 0;
    std::size_t index = 0;
};

// Where a resource's bytes lie in the module: inside its section's data in the file.
struct ResourceData {
    std::uint64_t offset = 0;
    std::uint32_t size = 0;
};

class PeModule {
  public:
    // The module, or null when the file is not a PE32/PE32+ image (or cannot be read).
    static std::unique_ptr<PeModule> open(const std::string& path);
    // The same over a file already open, which the module reads through and which must
    // outlive it: one open serves a whole load, whatever the file turns out to be.
    static std::unique_ptr<PeModule> open(InputFile& file);
    // The same checks over bytes already in memory; the module keeps them.
    static std::unique_ptr<PeModule> fromBytes(Bytes bytes);

    // How many resources of a type the directory lists; no name is built. An entry whose
    // name string does not lie inside the resource section is not listed.
    std::size_t resourceCount(std::uint16_t type) const;
    // The name of one listed resource, built for this call; nullopt past the last.
    std::optional<ResourceName> resourceName(const ResourceEntry& entry) const;
    // The language identifier of a listed resource's first language, the one look-ups take.
    std::optional<std::uint16_t> resourceLanguage(const ResourceEntry& entry) const;

    // Where the bytes of a resource (its first language) lie, or nullopt when it is absent
    // or its data does not lie inside its section's data in the file. By place this is a
    // direct look-up; by integer identifier a binary search over an index built once per
    // type (the first entry of an identifier wins); by string name a scan that compares
    // names where they are stored, ignoring ASCII case.
    std::optional<ResourceData> locateResource(const ResourceEntry& entry) const;
    std::optional<ResourceData> locateResource(std::uint16_t type, const ResourceName& name) const;
    // The first length bytes (at most its size) of a located resource into out; false when
    // the file no longer holds them.
    bool readResource(const ResourceData& data, std::uint8_t* out, std::uint64_t length) const;
    // A copy of them, of at most limit bytes.
    std::optional<Bytes> readResource(const ResourceData& data,
                                      std::uint64_t limit = UINT64_MAX) const;
    // Located and read in one call.
    std::optional<Bytes> findResource(const ResourceEntry& entry) const;
    std::optional<Bytes> findResource(std::uint16_t type, const ResourceName& name) const;

  private:
    struct Section {
        std::uint32_t virtualAddress = 0;
        std::uint32_t virtualSize = 0;  // the size in memory, or the raw size when 0
        std::uint32_t rawPointer = 0;
        std::uint32_t rawSize = 0;
    };
    // The resources of one type, indexed on first use: where each listed entry is, and the
    // integer identifiers in ascending order with their places (equal identifiers in
    // directory order). Both are bounded by the entries the section holds.
    struct TypeIndex {
        // Offsets in the resource directory; directory offsets are 31-bit and a directory
        // has at most 2 * 65,535 entries, so they fit 32 bits.
        std::vector<std::uint32_t> entries;
        std::vector<std::uint64_t> byId;  // (identifier << 32) | place
    };
    struct DirectoryEntry;

    PeModule() = default;
    static std::pair<std::uint64_t, std::uint64_t> addressesOf(const Section& s);
    static std::optional<std::uint32_t> offsetInSection(const Section& s, std::uint32_t rva);
    std::optional<std::uint64_t> dataInFile(const Section& s) const;
    std::optional<std::pair<std::size_t, std::uint32_t>> holderOf(std::uint32_t rva) const;
    bool parse();
    bool read(std::uint64_t offset, std::uint64_t length, Bytes& out) const;
    // The tree is read only through these, which read it on as far as they reach: no view of
    // its bytes leaves them, so none can outlive the bytes when the tree grows.
    bool treeHas(std::uint64_t at, std::uint64_t length) const;
    std::optional<std::uint16_t> treeU16(std::uint64_t at) const;
    std::optional<std::uint32_t> treeU32(std::uint64_t at) const;
    void growTree(std::uint64_t end) const;
    // Where a name's UTF-16 characters lie in the tree, and how many there are.
    struct NameChars {
        std::uint64_t at = 0;
        std::size_t count = 0;
    };
    std::optional<ResourceData> dataOf(std::uint32_t target) const;
    std::optional<ResourceData> dataAt(std::uint64_t entry) const;
    std::optional<std::uint64_t> subdirectory(std::uint32_t target) const;
    template <typename Fn>
    void forEachEntry(std::uint64_t dir, Fn&& fn) const;
    std::optional<NameChars> nameString(std::uint32_t field) const;
    std::optional<ResourceName> entryName(std::uint32_t field) const;
    bool entryMatches(std::uint32_t field, const ResourceName& name) const;
    std::optional<std::uint64_t> typeDirectory(std::uint16_t type) const;
    TypeIndex buildIndex(std::uint64_t dir) const;
    const TypeIndex* typeIndex(std::uint16_t type) const;
    std::optional<std::uint64_t> entryOffset(const ResourceEntry& entry) const;

    bool m_inMemory = false;
    Bytes m_buffer;
    InputFile m_own;
    InputFile* m_file = &m_own;
    std::uint64_t m_size = 0;
    std::vector<Section> m_sections;
    std::size_t m_treeSection = 0;
    bool m_treeSectionFirst = false;  // no section before it holds any of its addresses
    // The resource tree runs from the directory to the end of its section's data. In memory
    // m_tree views all of it; from a file, the part read so far, which look-ups extend
    // through treeHas (m_treeRead may move as it grows; m_tree is renewed with it).
    std::uint64_t m_treeOffset = 0;
    mutable std::uint64_t m_treeLength = 0;
    mutable Bytes m_treeRead;
    mutable ByteReader m_tree;

    // Filled on demand by const look-ups.
    mutable std::map<std::uint16_t, std::optional<TypeIndex>> m_types;
    // The type looked up last: a load asks for one type thousands of times in a row.
    mutable std::uint16_t m_lastType = 0;
    mutable const std::optional<TypeIndex>* m_lastIndex = nullptr;
};

// Calls fn for each resource of the type in directory order until fn returns false. False
// when the module has no resource of that type.
bool EnumResourceEntries(const PeModule& module, std::uint16_t type,
                         const std::function<bool(const ResourceEntry&)>& fn);
// The same with each resource's name, built only while fn looks at it.
bool EnumResourceNames(const PeModule& module, std::uint16_t type,
                       const std::function<bool(const ResourceName&)>& fn);

}  // namespace platform
