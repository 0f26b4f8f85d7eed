// The directories that list icon images: an icon file's (a 6-byte header, then 16-byte
// entries giving each image's byte count and offset in the file) and an icon group
// resource's (the same header, then 14-byte entries ending in the image's RT_ICON
// identifier). The one place that reads or writes either; which image to take is each
// reader's rule.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/input_file.h"

namespace platform {

constexpr std::uint64_t kIconDirHeaderBytes = 6;
constexpr std::uint64_t kIcoEntryBytes = 16;
constexpr std::uint64_t kGroupEntryBytes = 14;

// Where the header keeps its fields.
constexpr std::uint64_t kDirReservedAt = 0;
constexpr std::uint64_t kDirTypeAt = 2;
constexpr std::uint64_t kDirCountAt = 4;
// Where both entry layouts keep their common fields.
constexpr std::uint64_t kEntryWidthAt = 0;
constexpr std::uint64_t kEntryHeightAt = 1;
// Read alone by a choice that looks at that field of many entries and reads only the
// chosen entry whole.
constexpr std::uint64_t kEntryColourCountAt = 2;
constexpr std::uint64_t kEntryPlanesAt = 4;
constexpr std::uint64_t kEntryBitCountAt = 6;
constexpr std::uint64_t kEntryBytesAt = 8;
// Where the two layouts differ: an icon file's image offset, a group's RT_ICON identifier.
constexpr std::uint64_t kIcoEntryOffsetAt = 12;
constexpr std::uint64_t kGroupEntryIdAt = 12;

// An icon directory entry's width or height byte for an image side: 0 stands for 256 and
// every larger side.
std::uint8_t DirectorySide(std::int64_t side);

// One image as an icon directory (of a group resource or an icon file) describes it, the
// fields as stored.
struct IconDirEntryInfo {
    std::uint8_t width = 0;  // 0 means 256
    std::uint8_t height = 0;
    std::uint8_t colourCount = 0;
    std::uint16_t bitCount = 0;  // 0: derived from colourCount
    // The image's own size when it is known to differ from the stored bytes (a PNG
    // image's header); 0 takes width and height.
    int imageWidth = 0;
    int imageHeight = 0;
};

struct IconDirHeader {
    std::uint16_t reserved = 0;
    std::uint16_t type = 0;  // 1 icons, 2 cursors
    std::uint16_t count = 0;
};

struct IconDirEntry {
    IconDirEntryInfo info;
    std::uint16_t planes = 0;
    std::uint32_t bytes = 0;   // the image's byte count
    std::uint32_t offset = 0;  // icon files: where the image starts in the file
    std::uint16_t id = 0;      // group resources: the image's RT_ICON identifier
};

struct IconDirectory {
    IconDirHeader header;
    std::vector<IconDirEntry> entries;
};

// The header at the start of the bytes, nullopt when its 6 bytes are not all there.
std::optional<IconDirHeader> ReadIconDirHeader(std::span<const std::uint8_t> bytes);
// The index-th 14-byte group entry of entries (which begin with the first entry), nullopt
// when it is not all there.
std::optional<IconDirEntry> ReadGroupEntry(std::span<const std::uint8_t> entries,
                                           std::uint64_t index);

// An icon file's directory: type 1, at least one entry, every entry in the file. The
// reserved word is not tested here: a file given as an icon file is read whatever it holds
// there; only a reader that tells an icon file by its content alone (the count and
// extraction by index) asks for 0.
std::optional<IconDirectory> ReadIcoDirectory(InputFile& file);
// A group resource's directory: reserved 0, the type asked for, every entry present (there
// may be none).
std::optional<IconDirectory> ReadGroupDirectory(std::span<const std::uint8_t> group,
                                                std::uint16_t type = 1);

// The writers of the same layouts: a header (reserved 0), an icon file's 16-byte entry (its
// offset from entry.offset) and a group's 14-byte entry (its identifier from entry.id).
// Width, height, colour count, planes and bit count are written as the entry gives them,
// the reserved byte as 0.
void PutIconDirHeader(std::vector<std::uint8_t>& out, std::uint16_t count, std::uint16_t type = 1);
void PutIcoEntry(std::vector<std::uint8_t>& out, const IconDirEntry& entry);
void PutGroupEntry(std::vector<std::uint8_t>& out, const IconDirEntry& entry);

}  // namespace platform
