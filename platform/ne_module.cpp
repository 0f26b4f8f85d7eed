/*
 * Finds a 16-bit module's resource table through the DOS and NE headers and walks it into a list
 * of types whose resources carry byte offsets from the start of the file. Icon look-ups then work
 * on that list in memory, first by type and then by identifier through an index sorted on first
 * use. Image bytes are read from the file only when a block found this way is asked for.
 */
#include "platform/ne_module.h"

#include <algorithm>

#include "platform/byte_reader.h"
#include "platform/ne_layout.h"
#include "platform/resource_types.h"

namespace platform {
namespace {

// Far beyond any real module: a 10,000-icon library's table is about 240 KB.
constexpr std::uint64_t kMaxTableBytes = 16u << 20;
constexpr std::uint64_t kFirstRead = 64u << 10;
// With a shift of at most 15, the largest 16-bit field gives 65535 << 15 = 2147450880 bytes, so
// block offsets and lengths stay below 2 GiB.
constexpr std::uint16_t kMaxAlignShift = 15;
constexpr std::size_t kMaxTypes = 4096;

// The table's bytes, read from the file as the walk needs them: the table's own length is
// known only at its end, and reading up to the end of a large library would read all of its
// images too. Grows by doubling, up to the end of the file or kMaxTableBytes.
class TableBytes {
  public:
    // The start must not lie past the end of the file, or the subtraction would wrap; the table
    // walk tests this before it makes one.
    TableBytes(InputFile& file, std::uint64_t start)
        : m_file(file), m_start(start), m_limit(std::min(file.size() - start, kMaxTableBytes)) {}

    // True when [0, end) of the table has been read.
    bool ensure(std::uint64_t end) {
        if (end <= m_bytes.size()) return true;
        if (end > m_limit) return false;
        // The first call reads 64 KiB, or up to the limit if that is nearer. With 65536 bytes
        // held, a call for 70000 grows them to 131072.
        const std::uint64_t want =
            std::min(m_limit, std::max({end, 2 * std::uint64_t{m_bytes.size()}, kFirstRead}));
        Bytes more;
        if (!m_file.readAt(m_start + m_bytes.size(), want - m_bytes.size(), more)) return false;
        m_bytes.insert(m_bytes.end(), more.begin(), more.end());
        return true;
    }
    // The reader points into the bytes held, so one taken before a growing ensure() must not be
    // used after it.
    ByteReader reader() const { return ByteReader(m_bytes.data(), m_bytes.size()); }

  private:
    InputFile& m_file;
    std::uint64_t m_start;
    std::uint64_t m_limit;
    Bytes m_bytes;
};

}  // namespace

std::optional<std::string> ReadNeResourceName(InputFile& file, const NeResourceTable& table,
                                              std::uint16_t stored) {
    if (stored & kNeIntegerId) return std::nullopt;
    Bytes bytes;
    const std::uint64_t at = table.start + stored;
    if (!file.readAt(at, 1, bytes)) return std::nullopt;
    // The length is copied out because the next read refills the same buffer. A length of 0 gives
    // an empty name, not nullopt.
    const std::uint8_t length = bytes[0];
    if (!file.readAt(at + 1, length, bytes)) return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

std::optional<NeResourceTable> ReadNeResourceTable(InputFile& file) {
    Bytes buf;
    if (!file.readAt(kDosNewHeaderAt, 4, buf)) return std::nullopt;
    const std::uint64_t ne = *ByteReader(buf).u32(0);
    if (!file.readAt(ne, kNeHeaderBytes, buf)) return std::nullopt;
    const ByteReader header(buf);
    if (header.u8(kNeSignatureAt) != 'N' || header.u8(kNeSignatureAt + 1) != 'E')
        return std::nullopt;
    const std::uint16_t tableOffset = *header.u16(kNeResourceTableAt);
    const std::uint16_t residentNames = *header.u16(kNeResidentNameTableAt);
    if (tableOffset == residentNames) return std::nullopt;

    NeResourceTable table;
    const std::uint64_t start = ne + tableOffset;
    table.start = start;
    // From here on the module counts as having a table: whatever stops the walk, the types
    // gathered so far are returned with complete left false.
    if (start >= file.size()) return table;
    TableBytes bytes(file, start);
    if (!bytes.ensure(kNeAlignShiftBytes)) return table;
    table.alignShift = *bytes.reader().u16(0);
    const std::uint16_t shift = table.alignShift;
    if (shift > kMaxAlignShift) return table;

    std::uint64_t at = kNeAlignShiftBytes;
    while (table.types.size() < kMaxTypes) {
        // Only two bytes are asked for at first, since the closing 0 has no full entry behind it
        // and may end the file.
        if (!bytes.ensure(at + kNeTypeIdAt + 2)) break;
        const std::uint16_t typeId = *bytes.reader().u16(at + kNeTypeIdAt);
        if (typeId == 0) {
            table.complete = true;
            break;
        }
        if (!bytes.ensure(at + kNeTypeEntryBytes)) break;
        const std::uint16_t count = *bytes.reader().u16(at + kNeTypeCountAt);
        // A type is kept only whole: its entry and all of its name entries are there.
        const std::uint64_t end = at + kNeTypeEntryBytes + kNeNameEntryBytes * count;
        // With a type entry at 2 and a count of 3, end is 2 + 8 + 3 * 12 = 46, where the next type
        // entry starts.
        if (!bytes.ensure(end)) break;
        const ByteReader r = bytes.reader();
        NeResourceType type;
        type.typeId = typeId;
        type.count = count;
        type.entries.reserve(count);
        for (std::uint64_t e = at + kNeTypeEntryBytes; e < end; e += kNeNameEntryBytes) {
            NeResource res;
            res.offset = std::uint64_t{*r.u16(e + kNeNameOffsetAt)} << shift;
            res.length = std::uint64_t{*r.u16(e + kNeNameLengthAt)} << shift;
            res.flags = *r.u16(e + kNeNameFlagsAt);
            res.id = *r.u16(e + kNeNameIdAt);
            type.entries.push_back(res);
        }
        table.types.push_back(std::move(type));
        at = end;
    }
    return table;
}

const std::vector<NeResource>* NeEntries(const NeResourceTable& table, std::uint16_t typeId) {
    for (const auto& t : table.types) {
        if (NeIdValue(t.typeId) == typeId) return &t.entries;
    }
    return nullptr;
}

std::uint64_t NeBlockBytesThere(const InputFile& file, const NeResource& res) {
    // Tested first so that the subtraction below cannot wrap. In a file of 1000 bytes, a block at
    // 900 of length 256 has 100 bytes there.
    if (res.offset >= file.size()) return 0;
    return std::min(res.length, file.size() - res.offset);
}

bool ReadNeBlock(InputFile& file, const NeResource& res, Bytes& out, std::uint64_t limit) {
    const std::uint64_t length = std::min(NeBlockBytesThere(file, res), limit);
    // When no byte is there, nothing is read and out keeps its former contents.
    return length > 0 && file.readAt(res.offset, length, out);
}

const std::vector<NeResource>* NeIconTable::groups() const {
    return NeEntries(m_table, kRtGroupIcon);
}
const std::vector<NeResource>* NeIconTable::images() const { return NeEntries(m_table, kRtIcon); }

const NeResource* NeIconTable::image(std::uint16_t id) const {
    const auto* entries = images();
    if (!entries) return nullptr;
    // The index holds places in the entries, not pointers, so it stays right when the whole object
    // is copied or moved.
    if (!m_byId) {
        auto& byId = m_byId.emplace();
        byId.reserve(entries->size());
        for (std::size_t i = 0; i < entries->size(); ++i)
            byId.emplace_back(NeIdValue((*entries)[i].id), i);
        // Sorted by identifier, then place: the first of equal identifiers comes first.
        if (!std::is_sorted(byId.begin(), byId.end())) std::sort(byId.begin(), byId.end());
    }
    // Place 0 sorts before any other, so the search lands on the first of equal identifiers.
    // Identifiers 5, 3, 5 sort as (3,1), (5,0), (5,2), and looking up 5 gives entry 0.
    const std::pair<std::uint16_t, std::size_t> key{NeIdValue(id), 0};
    const auto it = std::lower_bound(m_byId->begin(), m_byId->end(), key);
    if (it == m_byId->end() || it->first != key.first) return nullptr;
    return &(*entries)[it->second];
}

}  // namespace platform
