#include "platform/icon_directory.h"

#include "platform/byte_reader.h"

namespace platform {
namespace {

// The fields both entry layouts share: width, height, colour count, a reserved byte,
// planes, bit count and the image's byte count.
IconDirEntry ReadCommon(const ByteReader& r, std::uint64_t e) {
    IconDirEntry entry;
    entry.info = {*r.u8(e), *r.u8(e + 1), *r.u8(e + kEntryColourCountAt), *r.u16(e + 6)};
    entry.planes = *r.u16(e + 4);
    entry.bytes = *r.u32(e + 8);
    return entry;
}

}  // namespace

std::optional<IconDirHeader> ReadIconDirHeader(std::span<const std::uint8_t> bytes) {
    const ByteReader r(bytes);
    if (!r.has(0, kIconDirHeaderBytes)) return std::nullopt;
    return IconDirHeader{*r.u16(0), *r.u16(2), *r.u16(4)};
}

std::optional<IconDirEntry> ReadGroupEntry(std::span<const std::uint8_t> entries,
                                           std::uint64_t index) {
    const ByteReader r(entries);
    const std::uint64_t e = kGroupEntryBytes * index;
    if (!r.has(e, kGroupEntryBytes)) return std::nullopt;
    IconDirEntry entry = ReadCommon(r, e);
    entry.id = *r.u16(e + 12);
    return entry;
}

std::optional<IconDirectory> ReadIcoDirectory(InputFile& file) {
    Bytes head;
    if (!file.readAt(0, kIconDirHeaderBytes, head)) return std::nullopt;
    IconDirectory dir;
    dir.header = *ReadIconDirHeader(head);
    const std::uint16_t count = dir.header.count;
    if (dir.header.type != 1 || count == 0) return std::nullopt;
    Bytes entries;
    if (!file.readAt(kIconDirHeaderBytes, kIcoEntryBytes * count, entries)) return std::nullopt;
    const ByteReader r(entries);
    dir.entries.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        IconDirEntry entry = ReadCommon(r, kIcoEntryBytes * i);
        entry.offset = *r.u32(kIcoEntryBytes * i + 12);
        dir.entries.push_back(entry);
    }
    return dir;
}

std::optional<IconDirectory> ReadGroupDirectory(std::span<const std::uint8_t> group,
                                                std::uint16_t type) {
    const auto header = ReadIconDirHeader(group);
    if (!header || header->reserved != 0 || header->type != type) return std::nullopt;
    const auto entries = group.subspan(kIconDirHeaderBytes);
    if (!ByteReader(entries).has(0, kGroupEntryBytes * header->count)) return std::nullopt;
    IconDirectory dir;
    dir.header = *header;
    dir.entries.reserve(header->count);
    for (std::uint64_t i = 0; i < header->count; ++i)
        dir.entries.push_back(*ReadGroupEntry(entries, i));
    return dir;
}

}  // namespace platform
