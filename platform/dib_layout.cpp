/*
 * Works out where the parts of a DIB icon image lie from its header alone, and writes such
 * headers. PlanDib reads the fields, refuses what it cannot lay out and stores row and table
 * sizes; the DibLayout methods then add these up in file order, each building on the one before.
 * The bitmaps themselves are not checked against the bytes, so a caller must compare the offsets
 * with the image's size before reading.
 */
#include "platform/dib_layout.h"

#include <limits>

#include "platform/byte_reader.h"

namespace platform {
namespace {

constexpr std::uint64_t kMaxU64 = std::numeric_limits<std::uint64_t>::max();

// Dividing the maximum by a finds an overflow before it happens; the test for 0 guards that
// division.
std::uint64_t SatMul(std::uint64_t a, std::uint64_t b) {
    return (a != 0 && b > kMaxU64 / a) ? kMaxU64 : a * b;
}
std::uint64_t SatAdd(std::uint64_t a, std::uint64_t b) { return a > kMaxU64 - b ? kMaxU64 : a + b; }

}  // namespace

// Widened before negating, since the lowest 32-bit value has no positive counterpart. Both 64 and
// -64 give 32.
std::int64_t IconHeight(std::int32_t biHeight) {
    return (biHeight < 0 ? -std::int64_t{biHeight} : std::int64_t{biHeight}) / 2;
}

// Rounds up to whole 32-bit units: 33 pixels at 1 bit take 2 units, 8 bytes.
std::uint64_t DibRowBytes(std::int64_t width, unsigned bits) {
    if (width <= 0) return 0;
    return SatMul((SatMul(static_cast<std::uint64_t>(width), bits) + 31) / 32, 4);
}

// At 4 bits a clrUsed of 10 gives 10 entries, while 0 or 200 gives 16.
std::uint64_t ColourTableEntries(unsigned bits, std::uint32_t clrUsed) {
    if (bits > 8) return clrUsed;
    const std::uint64_t full = std::uint64_t{1} << bits;
    return (clrUsed > 0 && clrUsed < full) ? clrUsed : full;
}

void PutInfoHeader(std::vector<std::uint8_t>& out, const InfoHeaderFields& f) {
    PutU32(out, kDibInfoHeaderBytes);
    PutU32(out, static_cast<std::uint32_t>(f.width));
    PutU32(out, static_cast<std::uint32_t>(f.height));
    PutU16(out, f.planes);
    PutU16(out, f.bitCount);
    PutU32(out, f.compression);
    PutU32(out, f.sizeImage);
    PutU32(out, 0);  // horizontal resolution
    PutU32(out, 0);  // vertical resolution
    PutU32(out, f.clrUsed);
    PutU32(out, 0);  // important colours
}

DibHeader ReadDibFields(std::span<const std::uint8_t> bytes) {
    const ByteReader in(bytes);
    DibHeader h;
    h.size = in.u32(kBiSizeAt).value_or(0);
    h.width = in.i32(kBiWidthAt).value_or(0);
    h.height = in.i32(kBiHeightAt).value_or(0);
    h.planes = in.u16(kBiPlanesAt).value_or(0);
    h.bitCount = in.u16(kBiBitCountAt).value_or(0);
    h.compression = in.u32(kBiCompressionAt).value_or(0);
    h.clrUsed = in.u32(kBiClrUsedAt).value_or(0);
    return h;
}

bool IsKnownDibHeaderSize(std::uint32_t size) { return size == 40 || size == 108 || size == 124; }

std::uint64_t DibLayout::tableEnd() const { return SatAdd(headerBytes, SatMul(4, tableEntries)); }
std::uint64_t DibLayout::colourBytes() const {
    return SatMul(colourRow, static_cast<std::uint64_t>(height));
}
std::uint64_t DibLayout::maskStart() const { return SatAdd(tableEnd(), colourBytes()); }
// A 32x32 image at 32 bits with a 40-byte header and no table has its mask at 40 + 4096 = 4136 and
// ends at 4136 + 32 * 4 = 4264.
std::uint64_t DibLayout::end() const {
    return SatAdd(maskStart(), SatMul(maskRow, static_cast<std::uint64_t>(height)));
}

std::optional<DibLayout> PlanDib(std::span<const std::uint8_t> bytes) {
    const DibHeader h = ReadDibFields(bytes);
    // Requiring the whole claimed header keeps the zeros ReadDibFields puts in for absent bytes
    // from passing as stored values.
    if (h.size < kDibInfoHeaderBytes || !ByteReader(bytes).has(0, h.size)) return std::nullopt;
    if (h.width <= 0) return std::nullopt;
    const unsigned b = h.bitCount;
    if (b != 1 && b != 2 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) return std::nullopt;
    if (h.compression != kBiRgb && !(h.compression == kBiBitfields && (b == 16 || b == 32)))
        return std::nullopt;

    DibLayout d;
    d.header = h;
    d.width = h.width;
    d.height = IconHeight(h.height);
    if (d.height == 0) return std::nullopt;
    // The masks add 12 bytes only after a 40-byte header; larger headers already count them in
    // their own size.
    d.headerBytes =
        h.size +
        (h.compression == kBiBitfields && h.size == kDibInfoHeaderBytes ? kBitfieldMaskBytes : 0);
    d.tableEntries = ColourTableEntries(b, h.clrUsed);
    d.colourRow = DibRowBytes(d.width, b);
    d.maskRow = DibRowBytes(d.width, 1);
    return d;
}

}  // namespace platform
