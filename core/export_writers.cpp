#include "export_writers.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "core/image_fields.h"
#include "core/messages.h"
#include "platform/byte_reader.h"
#include "platform/icon_image.h"
#include "platform/safe_save.h"

namespace glyph {
namespace {

using platform::ByteReader;
using platform::PutU16;
using platform::PutU32;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint64_t kInfoHeader = 40;
constexpr std::uint64_t kFileHeader = 14;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint64_t kMaxU64 = std::numeric_limits<std::uint64_t>::max();

std::uint64_t SatMul(std::uint64_t a, std::uint64_t b) {
    return (a != 0 && b > kMaxU64 / a) ? kMaxU64 : a * b;
}
std::uint64_t SatAdd(std::uint64_t a, std::uint64_t b) { return a > kMaxU64 - b ? kMaxU64 : a + b; }

// The parts of a DIB icon image as its header describes them, in bytes from its start.
// Sizes saturate instead of overflowing, so a header that claims too much simply does not
// fit the record.
struct DibLayout {
    std::int64_t width = 0;
    std::int64_t height = 0;  // the icon's: half of biHeight
    unsigned bitCount = 0;
    std::uint32_t compression = 0;
    std::uint64_t headerBytes = 0;  // the header with its BI_BITFIELDS masks
    std::uint64_t tableEntries = 0;
    std::uint64_t colourRow = 0;
    std::uint64_t maskRow = 0;

    std::uint64_t tableEnd() const { return SatAdd(headerBytes, 4 * tableEntries); }
    std::uint64_t colourBytes() const { return SatMul(colourRow, height); }
    std::uint64_t maskStart() const { return SatAdd(tableEnd(), colourBytes()); }
    std::uint64_t end() const { return SatAdd(maskStart(), SatMul(maskRow, height)); }
};

std::uint64_t RowBytes(std::int64_t width, unsigned bits) {
    return SatMul((SatMul(static_cast<std::uint64_t>(width), bits) + 31) / 32, 4);
}

// Nothing when the bytes are not an uncompressed DIB of a depth icons use.
std::optional<DibLayout> ReadDibLayout(std::span<const std::uint8_t> bits) {
    const ByteReader h(bits);
    const auto size = h.u32(0);
    const auto width = h.i32(4);
    const auto height = h.i32(8);
    const auto bitCount = h.u16(14);
    const auto compression = h.u32(16);
    const auto clrUsed = h.u32(32);
    if (!size || !width || !height || !bitCount || !compression || !clrUsed) return std::nullopt;
    if (*size < kInfoHeader || *width <= 0) return std::nullopt;
    const unsigned b = *bitCount;
    if (b != 1 && b != 2 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) return std::nullopt;
    if (*compression != kBiRgb && !(*compression == kBiBitfields && (b == 16 || b == 32)))
        return std::nullopt;

    DibLayout d;
    d.width = *width;
    d.height = (*height < 0 ? -std::int64_t{*height} : std::int64_t{*height}) / 2;
    if (d.height == 0) return std::nullopt;
    d.bitCount = b;
    d.compression = *compression;
    d.headerBytes = *size + (*compression == kBiBitfields && *size == kInfoHeader ? 12 : 0);
    if (b <= 8) {
        // A shorter table only when the header says so; otherwise the full one.
        const std::uint64_t full = std::uint64_t{1} << b;
        d.tableEntries = (*clrUsed > 0 && *clrUsed < full) ? *clrUsed : full;
    } else {
        // Deeper images may carry an optional table of biClrUsed entries before the pixels.
        d.tableEntries = *clrUsed;
    }
    d.colourRow = RowBytes(d.width, b);
    d.maskRow = RowBytes(d.width, 1);
    return d;
}

// Writes the parts and replaces the target; on failure the target is as it was and the
// temporary file is gone.
bool Finish(platform::SafeSave& file, std::initializer_list<std::span<const std::uint8_t>> parts) {
    bool ok = true;
    for (const auto& part : parts) ok = ok && file.write(part);
    ok = ok && file.commit();
    if (!ok) {
        file.cancel();
        ReportFileError(kMsgWriteFailed, file.path());
    }
    return ok;
}

void SetPixel(std::span<std::uint8_t> row, std::int64_t x, unsigned bits, unsigned value) {
    const std::uint64_t bit = static_cast<std::uint64_t>(x) * bits;
    const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
    const unsigned mask = ((1u << bits) - 1) << shift;
    std::uint8_t& byte = row[bit / 8];
    byte = static_cast<std::uint8_t>((byte & ~mask) | ((value << shift) & mask));
}

// Fields an icon may carry but a bitmap must not, or common readers refuse the file: one
// plane, and a colour count no larger than the table the depth allows.
void ValidFields(std::span<std::uint8_t> header, const DibLayout& d) {
    platform::SetU16(header, 12, 1);
    if (d.bitCount <= 8 &&
        ByteReader(header).u32(32).value_or(0) > (std::uint32_t{1} << d.bitCount))
        platform::SetU32(header, 32, 0);  // the table written is the full one
}

// A palette image: the header and table as the icon has them, the colour bitmap with every
// pixel under a set mask bit turned to the palette's last entry, no mask. For 32x32 images
// of 1 and 4 bits the header's image-size field stays as the icon has it; other images get
// the size of their colour bitmap there.
bool ConvertPaletteImage(std::span<const std::uint8_t> bits, const DibLayout& d, Bytes& out) {
    const std::uint64_t content = d.maskStart();
    if (content > bits.size()) return false;
    out.assign(bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(content));
    std::span<std::uint8_t> copy(out);
    platform::SetU32(copy, 8, static_cast<std::uint32_t>(d.height));
    ValidFields(copy, d);
    const bool keepSizeField =
        d.width == 32 && d.height == 32 && (d.bitCount == 1 || d.bitCount == 4);
    if (!keepSizeField) platform::SetU32(copy, 20, static_cast<std::uint32_t>(d.colourBytes()));

    // Missing mask bytes (a truncated record) count as opaque.
    const ByteReader mask(bits.subspan(static_cast<std::size_t>(content)));
    const unsigned last = static_cast<unsigned>(d.tableEntries - 1);
    for (std::int64_t y = 0; y < d.height; ++y) {
        auto row = copy.subspan(static_cast<std::size_t>(d.tableEnd() + y * d.colourRow),
                                static_cast<std::size_t>(d.colourRow));
        for (std::int64_t x = 0; x < d.width; ++x) {
            const auto m = mask.u8(static_cast<std::uint64_t>(y) * d.maskRow + x / 8);
            if (m && ((*m >> (7 - x % 8)) & 1)) SetPixel(row, x, d.bitCount, last);
        }
    }
    return true;
}

// A 16-, 24- or 32-bit image: header (and bit-field masks) and colour bitmap as they are;
// without a palette there is no transparent colour, so masked pixels show their own colour,
// as they would over black.
bool ConvertDirectImage(std::span<const std::uint8_t> bits, const DibLayout& d, Bytes& out) {
    const std::uint64_t content = d.maskStart();
    if (content > bits.size()) return false;
    out.assign(bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(content));
    std::span<std::uint8_t> copy(out);
    platform::SetU32(copy, 8, static_cast<std::uint32_t>(d.height));
    platform::SetU32(copy, 20, static_cast<std::uint32_t>(d.colourBytes()));
    ValidFields(copy, d);
    return true;
}

// Any other image our decoder reads (PNG above all): a bottom-up 32-bit bitmap of its
// colours and alpha.
bool ConvertDecodedImage(std::span<const std::uint8_t> bits, Bytes& out) {
    const platform::PixelBuffer image = platform::DecodeIconImage(bits);
    if (image.isNull()) return false;
    const auto w = static_cast<std::uint32_t>(image.width());
    const auto h = static_cast<std::uint32_t>(image.height());
    out.clear();
    out.reserve(kInfoHeader + 4ull * w * h);
    PutU32(out, kInfoHeader);
    PutU32(out, w);
    PutU32(out, h);
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, kBiRgb);
    PutU32(out, 4 * w * h);
    for (int i = 0; i < 4; ++i) PutU32(out, 0);
    for (int y = static_cast<int>(h) - 1; y >= 0; --y) {
        const std::uint32_t* line = image.row(y);
        for (std::uint32_t x = 0; x < w; ++x) PutU32(out, line[x]);  // B, G, R, A in memory
    }
    return true;
}

}  // namespace

bool WriteIconFile(const std::string& path, std::span<const std::uint8_t> bits) {
    if (bits.empty()) return false;
    platform::SafeSave file(path);
    if (!file.open()) {
        ReportFileError(kMsgCannotOpen, path);
        return false;
    }
    const DirectoryFields f = DescribeImage(bits);
    const std::uint64_t imageBytes = platform::ImageBytes(bits);
    Bytes header;
    PutU16(header, 0);
    PutU16(header, 1);  // icons
    PutU16(header, 1);  // one image
    header.push_back(f.width);
    header.push_back(f.height);
    header.push_back(f.colours);
    header.push_back(0);
    PutU16(header, f.planes);
    PutU16(header, f.bitCount);
    PutU32(header, static_cast<std::uint32_t>(imageBytes));
    PutU32(header, 22);
    return Finish(file, {header, bits.first(static_cast<std::size_t>(imageBytes))});
}

bool WriteBitmapFile(const std::string& path, std::span<const std::uint8_t> bits) {
    if (bits.empty()) return false;
    platform::SafeSave file(path);
    if (!file.open()) {
        ReportMessage(kMsgCannotCreate);
        return false;
    }
    Bytes content;
    bool converted = false;
    std::uint64_t tableEnd = 0;
    try {
        const auto dib = platform::IsPngImage(bits) ? std::nullopt : ReadDibLayout(bits);
        if (dib && dib->bitCount <= 8)
            converted = ConvertPaletteImage(bits, *dib, content);
        else if (dib)
            converted = ConvertDirectImage(bits, *dib, content);
        if (converted) {
            tableEnd = dib->tableEnd();
        } else {
            converted = ConvertDecodedImage(bits, content);
            tableEnd = kInfoHeader;
        }
    } catch (const std::bad_alloc&) {
        file.cancel();
        ReportMessage(kMsgOutOfMemory);
        return false;
    }
    if (!converted || content.size() > std::numeric_limits<std::uint32_t>::max() - kFileHeader) {
        file.cancel();
        ReportFileError(kMsgCannotConvert, path);
        return false;
    }

    Bytes header;
    PutU16(header, 0x4D42);
    PutU32(header, static_cast<std::uint32_t>(kFileHeader + content.size()));
    PutU32(header, 0);
    PutU32(header, static_cast<std::uint32_t>(kFileHeader + tableEnd));
    return Finish(file, {header, content});
}

}  // namespace glyph
