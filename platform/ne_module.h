// The resource table of a 16-bit (NE) module, read with every offset and count checked
// against the file. A table that runs past the file, loops, or claims more entries than the
// file holds ends the walk: the types read completely before it are kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input_file.h"

namespace platform {

struct NeResource {
    std::uint64_t offset = 0;  // in bytes: the block offset shifted by the alignment shift
    std::uint64_t length = 0;  // in bytes, likewise
    std::uint16_t flags = 0;
    std::uint16_t id = 0;  // as stored: bit 0x8000 marks an integer identifier
};

struct NeResourceType {
    std::uint16_t typeId = 0;  // as stored: bit 0x8000 marks an integer identifier
    std::uint16_t count = 0;   // the count field as stored
    std::vector<NeResource> entries;
};

struct NeResourceTable {
    std::uint16_t alignShift = 0;
    std::uint64_t start = 0;  // where the table lies in the file; resource names count from it
    std::vector<NeResourceType> types;  // in file order, up to the closing 0 or the walk's end
    bool complete = false;              // the closing type identifier 0 was reached
};

// nullopt when the file is not an NE module ("NE" at the new-header offset) or when it has
// no resource table (resource table offset equal to the resident name table offset).
std::optional<NeResourceTable> ReadNeResourceTable(InputFile& file);

// The name of a resource whose stored identifier is no integer: the counted string at that
// offset from the table's start (bytes of the module's code page); nullopt when it is not
// all in the file.
std::optional<std::string> ReadNeResourceName(InputFile& file, const NeResourceTable& table,
                                              std::uint16_t stored);

// Low 15 bits of a type or resource identifier.
inline std::uint16_t NeIdValue(std::uint16_t stored) { return stored & 0x7FFF; }

// The resources of the module's first type whose identifier's low 15 bits are typeId, as
// the 16-bit reader takes them; a later entry of the same type is passed over.
const std::vector<NeResource>* NeEntries(const NeResourceTable& table, std::uint16_t typeId);

// How much of a resource block the file holds: the last block of a module may have its
// padding cut off by the end of the file. 0 when the block starts at or past the end.
std::uint64_t NeBlockBytesThere(const InputFile& file, const NeResource& res);
// What is there of a resource block, at most limit bytes; false when none of it is.
bool ReadNeBlock(InputFile& file, const NeResource& res, Bytes& out, std::uint64_t limit);

// A module's icon groups and icon images (the first type of each, as NeEntries takes them),
// with the images by identifier: of equal low 15 bits the first in table order. The index
// is built when an image is first looked up.
class NeIconTable {
  public:
    NeIconTable() = default;
    explicit NeIconTable(NeResourceTable table) : m_table(std::move(table)) {}

    const NeResourceTable& table() const { return m_table; }
    // Null when the module has no resource of the type.
    const std::vector<NeResource>* groups() const;
    const std::vector<NeResource>* images() const;
    // The image of an identifier (its low 15 bits count), or null.
    const NeResource* image(std::uint16_t id) const;

  private:
    NeResourceTable m_table;
    mutable std::optional<std::vector<std::pair<std::uint16_t, std::size_t>>> m_byId;
};

}  // namespace platform
