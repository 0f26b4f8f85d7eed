/*
 * Reads and writes the two icon directory layouts, which share a header and the first 12 bytes of
 * each entry. Common helpers handle that shared part, and each layout's own function adds the file
 * offset or the identifier that follows. The readers check that the bytes are there before they
 * take fields out, and return nullopt rather than a partial directory.
 */
#include "platform/icon_directory.h"

#include "platform/byte_reader.h"

namespace platform {
namespace {

// The fields both entry layouts share: width, height, colour count, a reserved byte,
// planes, bit count and the image's byte count.
IconDirEntry ReadCommon(const ByteReader& r, std::uint64_t e) {
    // Each field is dereferenced unchecked, so the caller must first make sure that the entry at e
    // lies wholly inside r.
    IconDirEntry entry;
    entry.info = {*r.u8(e + kEntryWidthAt), *r.u8(e + kEntryHeightAt),
                  *r.u8(e + kEntryColourCountAt), *r.u16(e + kEntryBitCountAt)};
    entry.planes = *r.u16(e + kEntryPlanesAt);
    entry.bytes = *r.u32(e + kEntryBytesAt);
    return entry;
}

// Everything both layouts hold before they differ, in order.
void PutCommon(std::vector<std::uint8_t>& out, const IconDirEntry& e) {
    // The order and widths must match the kEntry offsets: these fields fill 12 bytes, which puts
    // the offset or identifier that follows at byte 12.
    out.push_back(e.info.width);
    out.push_back(e.info.height);
    out.push_back(e.info.colourCount);
    out.push_back(0);  // reserved
    PutU16(out, e.planes);
    PutU16(out, e.info.bitCount);
    PutU32(out, e.bytes);
}

}  // namespace

std::uint8_t DirectorySide(std::int64_t side) {
    return static_cast<std::uint8_t>(side >= 256 ? 0 : side & 0xFF);
}

void PutIconDirHeader(std::vector<std::uint8_t>& out, std::uint16_t count, std::uint16_t type) {
    PutU16(out, 0);  // reserved
    PutU16(out, type);
    PutU16(out, count);
}

void PutIcoEntry(std::vector<std::uint8_t>& out, const IconDirEntry& entry) {
    PutCommon(out, entry);
    PutU32(out, entry.offset);
}

void PutGroupEntry(std::vector<std::uint8_t>& out, const IconDirEntry& entry) {
    PutCommon(out, entry);
    PutU16(out, entry.id);
}

std::optional<IconDirHeader> ReadIconDirHeader(std::span<const std::uint8_t> bytes) {
    const ByteReader r(bytes);
    if (!r.has(0, kIconDirHeaderBytes)) return std::nullopt;
    return IconDirHeader{*r.u16(kDirReservedAt), *r.u16(kDirTypeAt), *r.u16(kDirCountAt)};
}

std::optional<IconDirEntry> ReadGroupEntry(std::span<const std::uint8_t> entries,
                                           std::uint64_t index) {
    const ByteReader r(entries);
    // Entry 2 starts at byte 28 and needs 42 bytes in all.
    const std::uint64_t e = kGroupEntryBytes * index;
    if (!r.has(e, kGroupEntryBytes)) return std::nullopt;
    IconDirEntry entry = ReadCommon(r, e);
    entry.id = *r.u16(e + kGroupEntryIdAt);
    return entry;
}

std::optional<IconDirectory> ReadIcoDirectory(InputFile& file) {
    Bytes head;
    if (!file.readAt(0, kIconDirHeaderBytes, head)) return std::nullopt;
    IconDirectory dir;
    dir.header = *ReadIconDirHeader(head);
    const std::uint16_t count = dir.header.count;
    // An empty directory is refused here, whereas ReadGroupDirectory accepts one.
    if (dir.header.type != 1 || count == 0) return std::nullopt;
    Bytes entries;
    // The count has 16 bits, so at most 65535 * 16 = 1048560 bytes are asked for, however large
    // the file claims to be.
    if (!file.readAt(kIconDirHeaderBytes, kIcoEntryBytes * count, entries)) return std::nullopt;
    const ByteReader r(entries);
    dir.entries.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        IconDirEntry entry = ReadCommon(r, kIcoEntryBytes * i);
        entry.offset = *r.u32(kIcoEntryBytes * i + kIcoEntryOffsetAt);
        dir.entries.push_back(entry);
    }
    return dir;
}

std::optional<IconDirectory> ReadGroupDirectory(std::span<const std::uint8_t> group,
                                                std::uint16_t type) {
    const auto header = ReadIconDirHeader(group);
    if (!header || header->reserved != 0 || header->type != type) return std::nullopt;
    const auto entries = group.subspan(kIconDirHeaderBytes);
    // One test covers all entries, so the ReadGroupEntry calls below cannot come back empty. It
    // also runs before reserve, so a false count allocates nothing.
    if (!ByteReader(entries).has(0, kGroupEntryBytes * header->count)) return std::nullopt;
    IconDirectory dir;
    dir.header = *header;
    dir.entries.reserve(header->count);
    for (std::uint64_t i = 0; i < header->count; ++i)
        dir.entries.push_back(*ReadGroupEntry(entries, i));
    return dir;
}

}  // namespace platform
