#include "platform/dib_layout.h"

#include <limits>

#include "platform/byte_reader.h"

namespace platform {
namespace {

constexpr std::uint64_t kMaxU64 = std::numeric_limits<std::uint64_t>::max();

std::uint64_t SatMul(std::uint64_t a, std::uint64_t b) {
    return (a != 0 && b > kMaxU64 / a) ? kMaxU64 : a * b;
}
std::uint64_t SatAdd(std::uint64_t a, std::uint64_t b) { return a > kMaxU64 - b ? kMaxU64 : a + b; }

std::uint64_t RowBytes(std::int64_t width, unsigned bits) {
    return SatMul((SatMul(static_cast<std::uint64_t>(width), bits) + 31) / 32, 4);
}

}  // namespace

DibHeader ReadDibFields(std::span<const std::uint8_t> bytes) {
    const ByteReader in(bytes);
    DibHeader h;
    h.size = in.u32(0).value_or(0);
    h.width = in.i32(4).value_or(0);
    h.height = in.i32(8).value_or(0);
    h.planes = in.u16(12).value_or(0);
    h.bitCount = in.u16(14).value_or(0);
    h.compression = in.u32(16).value_or(0);
    h.clrUsed = in.u32(32).value_or(0);
    return h;
}

bool IsKnownDibHeaderSize(std::uint32_t size) { return size == 40 || size == 108 || size == 124; }

std::uint64_t DibLayout::tableEnd() const { return SatAdd(headerBytes, SatMul(4, tableEntries)); }
std::uint64_t DibLayout::colourBytes() const {
    return SatMul(colourRow, static_cast<std::uint64_t>(height));
}
std::uint64_t DibLayout::maskStart() const { return SatAdd(tableEnd(), colourBytes()); }
std::uint64_t DibLayout::end() const {
    return SatAdd(maskStart(), SatMul(maskRow, static_cast<std::uint64_t>(height)));
}

std::optional<DibLayout> PlanDib(std::span<const std::uint8_t> bytes) {
    const DibHeader h = ReadDibFields(bytes);
    if (h.size < kDibInfoHeaderBytes || !ByteReader(bytes).has(0, h.size)) return std::nullopt;
    if (h.width <= 0) return std::nullopt;
    const unsigned b = h.bitCount;
    if (b != 1 && b != 2 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) return std::nullopt;
    if (h.compression != kBiRgb && !(h.compression == kBiBitfields && (b == 16 || b == 32)))
        return std::nullopt;

    DibLayout d;
    d.header = h;
    d.width = h.width;
    d.height = (h.height < 0 ? -std::int64_t{h.height} : std::int64_t{h.height}) / 2;
    if (d.height == 0) return std::nullopt;
    d.headerBytes =
        h.size + (h.compression == kBiBitfields && h.size == kDibInfoHeaderBytes ? 12 : 0);
    if (b <= 8) {
        // A shorter table only when the header says so; otherwise the full one.
        const std::uint64_t full = std::uint64_t{1} << b;
        d.tableEntries = (h.clrUsed > 0 && h.clrUsed < full) ? h.clrUsed : full;
    } else {
        // Deeper images may carry an optional table of biClrUsed entries before the pixels.
        d.tableEntries = h.clrUsed;
    }
    d.colourRow = RowBytes(d.width, b);
    d.maskRow = RowBytes(d.width, 1);
    return d;
}

}  // namespace platform
