#include "platform/ne_module.h"

#include <algorithm>

#include "platform/byte_reader.h"

namespace platform {
namespace {

constexpr std::uint64_t kNewHeaderOffsetField = 0x3C;
constexpr std::uint64_t kNeHeaderSize = 64;
constexpr std::uint64_t kTypeEntrySize = 8;
constexpr std::uint64_t kNameEntrySize = 12;
// Far beyond any real module, small enough to read at once: a 10,000-icon library's table
// is about 240 KB.
constexpr std::uint64_t kMaxTableBytes = 16u << 20;
constexpr std::uint16_t kMaxAlignShift = 15;
constexpr std::size_t kMaxTypes = 4096;

}  // namespace

std::optional<NeResourceTable> ReadNeResourceTable(InputFile& file) {
    Bytes buf;
    if (!file.readAt(kNewHeaderOffsetField, 4, buf)) return std::nullopt;
    const std::uint64_t ne = *ByteReader(buf).u32(0);
    if (!file.readAt(ne, kNeHeaderSize, buf)) return std::nullopt;
    const ByteReader header(buf);
    if (header.u8(0) != 'N' || header.u8(1) != 'E') return std::nullopt;
    const std::uint16_t tableOffset = *header.u16(0x24);
    const std::uint16_t residentNames = *header.u16(0x26);
    if (tableOffset == residentNames) return std::nullopt;

    NeResourceTable table;
    const std::uint64_t start = ne + tableOffset;
    if (start >= file.size()) return table;
    const std::uint64_t length = std::min(file.size() - start, kMaxTableBytes);
    if (!file.readAt(start, length, buf)) return table;
    const ByteReader r(buf);

    const auto shift = r.u16(0);
    if (!shift) return table;
    table.alignShift = *shift;
    if (*shift > kMaxAlignShift) return table;

    std::uint64_t at = 2;
    while (table.types.size() < kMaxTypes) {
        const auto typeId = r.u16(at);
        if (!typeId) break;
        if (*typeId == 0) {
            table.complete = true;
            break;
        }
        const auto count = r.u16(at + 2);
        // A type is kept only whole: its entry and all of its name entries are there.
        if (!count || !r.has(at, kTypeEntrySize + kNameEntrySize * *count)) break;
        NeResourceType type;
        type.typeId = *typeId;
        type.count = *count;
        type.entries.reserve(*count);
        std::uint64_t e = at + kTypeEntrySize;
        for (std::uint16_t i = 0; i < *count; ++i, e += kNameEntrySize) {
            NeResource res;
            res.offset = std::uint64_t{*r.u16(e)} << *shift;
            res.length = std::uint64_t{*r.u16(e + 2)} << *shift;
            res.flags = *r.u16(e + 4);
            res.id = *r.u16(e + 6);
            type.entries.push_back(res);
        }
        table.types.push_back(std::move(type));
        at = e;
    }
    return table;
}

}  // namespace platform
