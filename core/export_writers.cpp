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
#include "platform/dib_layout.h"
#include "platform/icon_directory.h"
#include "platform/icon_image.h"
#include "platform/png_writer.h"
#include "platform/safe_save.h"

namespace glyph {
namespace {

using platform::ByteReader;
using platform::DibLayout;
using platform::PutU16;
using platform::PutU32;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint64_t kInfoHeader = platform::kDibInfoHeaderBytes;
// BITMAPFILEHEADER: the "BM" type, the file's size, two reserved words, the pixels' offset.
constexpr std::uint64_t kFileHeader = 14;
constexpr std::uint16_t kBitmapType = 0x4D42;

// Writes the parts and replaces the target; on failure the target is as it was and the
// temporary file is gone.
bool Finish(MessageSink& messages, platform::SafeSave& file,
            std::initializer_list<std::span<const std::uint8_t>> parts) {
    bool ok = true;
    for (const auto& part : parts) ok = ok && file.write(part);
    ok = ok && file.commit();
    if (!ok) {
        file.cancel();
        messages.ReportFileError(kMsgWriteFailed, file.path());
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
    platform::SetU16(header, platform::kBiPlanesAt, 1);
    if (d.header.bitCount <= 8 &&
        platform::ReadDibFields(header).clrUsed > (std::uint32_t{1} << d.header.bitCount))
        platform::SetU32(header, platform::kBiClrUsedAt, 0);  // the table written is the full one
}

// The header's height becomes the colour bitmap's alone.
void SetBitmapHeight(std::span<std::uint8_t> header, const DibLayout& d) {
    platform::SetU32(header, platform::kBiHeightAt, static_cast<std::uint32_t>(d.height));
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
    SetBitmapHeight(copy, d);
    ValidFields(copy, d);
    const bool keepSizeField =
        d.width == 32 && d.height == 32 && (d.header.bitCount == 1 || d.header.bitCount == 4);
    if (!keepSizeField)
        platform::SetU32(copy, platform::kBiSizeImageAt,
                         static_cast<std::uint32_t>(d.colourBytes()));

    // Missing mask bytes (a truncated record) count as opaque.
    const ByteReader mask(bits.subspan(static_cast<std::size_t>(content)));
    const unsigned last = static_cast<unsigned>(d.tableEntries - 1);
    for (std::int64_t y = 0; y < d.height; ++y) {
        auto row = copy.subspan(static_cast<std::size_t>(d.tableEnd() + y * d.colourRow),
                                static_cast<std::size_t>(d.colourRow));
        for (std::int64_t x = 0; x < d.width; ++x) {
            const auto m = mask.u8(static_cast<std::uint64_t>(y) * d.maskRow + x / 8);
            if (m && ((*m >> (7 - x % 8)) & 1)) SetPixel(row, x, d.header.bitCount, last);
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
    SetBitmapHeight(copy, d);
    platform::SetU32(copy, platform::kBiSizeImageAt, static_cast<std::uint32_t>(d.colourBytes()));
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
    platform::InfoHeaderFields header;
    header.width = static_cast<std::int32_t>(w);
    header.height = static_cast<std::int32_t>(h);
    header.bitCount = 32;
    header.sizeImage = 4 * w * h;
    platform::PutInfoHeader(out, header);
    for (int y = static_cast<int>(h) - 1; y >= 0; --y) {
        const std::uint32_t* line = image.row(y);
        for (std::uint32_t x = 0; x < w; ++x) PutU32(out, line[x]);  // B, G, R, A in memory
    }
    return true;
}

}  // namespace

bool WriteIconFile(MessageSink& messages, const std::string& path,
                   std::span<const std::uint8_t> bits, platform::NewTarget newTarget,
                   platform::SaveBatch* batch) {
    if (bits.empty()) return false;
    platform::SafeSave file(path, newTarget, batch);
    if (!file.open()) {
        messages.ReportFileError(kMsgCannotOpen, path);
        return false;
    }
    const std::uint64_t imageBytes = platform::ImageBytes(bits);
    platform::IconDirEntry entry = DirectoryEntryOf(bits);
    entry.bytes = static_cast<std::uint32_t>(imageBytes);
    entry.offset =
        static_cast<std::uint32_t>(platform::kIconDirHeaderBytes + platform::kIcoEntryBytes);
    Bytes header;
    platform::PutIconDirHeader(header, 1);
    platform::PutIcoEntry(header, entry);
    return Finish(messages, file, {header, bits.first(static_cast<std::size_t>(imageBytes))});
}

bool WriteBitmapFile(MessageSink& messages, const std::string& path,
                     std::span<const std::uint8_t> bits, platform::NewTarget newTarget,
                     platform::SaveBatch* batch) {
    if (bits.empty()) return false;
    platform::SafeSave file(path, newTarget, batch);
    if (!file.open()) {
        messages.ReportMessage(kMsgCannotCreate);
        return false;
    }
    Bytes content;
    bool converted = false;
    std::uint64_t tableEnd = 0;
    try {
        const auto dib = platform::IsPngImage(bits) ? std::nullopt : platform::PlanDib(bits);
        if (dib && dib->header.bitCount <= 8)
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
        messages.ReportMessage(kMsgOutOfMemory);
        return false;
    }
    if (!converted || content.size() > std::numeric_limits<std::uint32_t>::max() - kFileHeader) {
        file.cancel();
        messages.ReportFileError(kMsgCannotConvert, path);
        return false;
    }

    Bytes header;
    PutU16(header, kBitmapType);
    PutU32(header, static_cast<std::uint32_t>(kFileHeader + content.size()));
    PutU32(header, 0);  // two reserved words
    PutU32(header, static_cast<std::uint32_t>(kFileHeader + tableEnd));
    return Finish(messages, file, {header, content});
}

bool WritePngFile(MessageSink& messages, const std::string& path,
                  std::span<const std::uint8_t> bits, platform::NewTarget newTarget,
                  platform::SaveBatch* batch) {
    if (bits.empty()) return false;
    Bytes png;
    if (!platform::EncodePng(platform::DecodeIconImage(bits), png)) {
        messages.ReportFileError(kMsgCannotDecode, path);
        return false;
    }
    return WriteExportBytes(messages, path, png, newTarget, batch);
}

bool WriteExportBytes(MessageSink& messages, const std::string& path,
                      std::span<const std::uint8_t> bytes, platform::NewTarget newTarget,
                      platform::SaveBatch* batch) {
    platform::SafeSave file(path, newTarget, batch);
    if (!file.open()) {
        messages.ReportFileError(kMsgCannotOpen, path);
        return false;
    }
    return Finish(messages, file, {bytes});
}

bool ExportImage(MessageSink& messages, const std::string& path, std::span<const std::uint8_t> bits,
                 ExportKind kind, platform::NewTarget newTarget, platform::SaveBatch* batch) {
    switch (kind) {
        case ExportKind::Bitmap:
            return WriteBitmapFile(messages, path, bits, newTarget, batch);
        case ExportKind::Png:
            return WritePngFile(messages, path, bits, newTarget, batch);
        case ExportKind::Icon:
            break;
    }
    return WriteIconFile(messages, path, bits, newTarget, batch);
}

}  // namespace glyph
