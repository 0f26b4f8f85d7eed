// Where the parts of a DIB icon image lie: its BITMAPINFOHEADER (or a V4/V5 header), the
// bit-field masks, the colour table, the colour bitmap and the AND mask, as the header
// gives them. The one place that reads and writes a DIB header and says what an icon's
// height, a row's bytes and a colour table's entries are; what each reader accepts of an
// image beyond this is its own rule.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

constexpr std::uint32_t kDibInfoHeaderBytes = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

// Where BITMAPINFOHEADER keeps its fields.
constexpr std::uint64_t kBiSizeAt = 0;
constexpr std::uint64_t kBiWidthAt = 4;
constexpr std::uint64_t kBiHeightAt = 8;
constexpr std::uint64_t kBiPlanesAt = 12;
constexpr std::uint64_t kBiBitCountAt = 14;
constexpr std::uint64_t kBiCompressionAt = 16;
constexpr std::uint64_t kBiSizeImageAt = 20;
constexpr std::uint64_t kBiClrUsedAt = 32;
// The three colour masks BI_BITFIELDS puts after a 40-byte header.
constexpr std::uint64_t kBitfieldMaskBytes = 12;

// An icon's height from its header's, which counts both bitmaps and is negative for an
// image stored top down: half of its magnitude.
std::int64_t IconHeight(std::int32_t biHeight);
// The bytes of one row of width pixels at bits per pixel, padded to 4 bytes; saturates
// instead of overflowing.
std::uint64_t DibRowBytes(std::int64_t width, unsigned bits);
// The colour table's entries for a depth and biClrUsed: up to 8 bits a shorter table only
// when biClrUsed says so, else the full 2^bits; deeper images carry an optional table of
// biClrUsed entries.
std::uint64_t ColourTableEntries(unsigned bits, std::uint32_t clrUsed);

// What a writer puts into a 40-byte BITMAPINFOHEADER; resolution and important colours are
// written as 0.
struct InfoHeaderFields {
    std::int32_t width = 0;
    std::int32_t height = 0;  // as stored: an icon image's counts both bitmaps
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t sizeImage = 0;
    std::uint32_t clrUsed = 0;
};
void PutInfoHeader(std::vector<std::uint8_t>& out, const InfoHeaderFields& fields);

// The fields of the header as stored.
struct DibHeader {
    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;  // both bitmaps; negative for a top-down image
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t clrUsed = 0;
};

// The fields, each 0 when its bytes are not there.
DibHeader ReadDibFields(std::span<const std::uint8_t> bytes);
// The header sizes decoding takes: BITMAPINFOHEADER, BITMAPV4HEADER and BITMAPV5HEADER.
bool IsKnownDibHeaderSize(std::uint32_t size);

// The parts in bytes from the image's start. Sizes saturate instead of overflowing, so a
// header that claims too much simply does not fit the bytes.
struct DibLayout {
    DibHeader header;
    std::int64_t width = 0;
    std::int64_t height = 0;        // IconHeight of the header's
    std::uint64_t headerBytes = 0;  // the header with the masks BI_BITFIELDS adds to 40 bytes
    std::uint64_t tableEntries = 0;
    std::uint64_t colourRow = 0;  // bytes per row of the colour bitmap
    std::uint64_t maskRow = 0;

    std::uint64_t tableEnd() const;
    std::uint64_t colourBytes() const;
    std::uint64_t maskStart() const;
    std::uint64_t end() const;
};

// The layout of an uncompressed DIB of a depth icons use (1, 2, 4, 8, 16, 24 or 32 bits,
// BI_BITFIELDS at 16 and 32): a whole header of 40 bytes or more, a positive width and a
// height of at least one row. Only the header is checked against the bytes.
std::optional<DibLayout> PlanDib(std::span<const std::uint8_t> bytes);

}  // namespace platform
