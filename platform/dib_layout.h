// Where the parts of a DIB icon image lie: its BITMAPINFOHEADER (or a V4/V5 header), the
// bit-field masks, the colour table, the colour bitmap and the AND mask, as the header
// gives them. The one place that reads a DIB header; what each reader accepts of an image
// beyond this is its own rule.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace platform {

constexpr std::uint32_t kDibInfoHeaderBytes = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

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
    std::int64_t height = 0;        // the icon's: half of the header's, whatever its sign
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
