#include "icon_readers.h"

#include <cstring>
#include <new>
#include <vector>

#include "core/messages.h"
#include "core/module_reader.h"
#include "core/path_kind.h"
#include "platform/byte_reader.h"
#include "platform/dib_layout.h"
#include "platform/icon_directory.h"
#include "platform/icon_image.h"
#include "platform/image_set.h"
#include "platform/input_file.h"

namespace glyph {

using platform::ByteReader;
using platform::Bytes;
using platform::InputFile;

namespace {

// BITMAPFILEHEADER: the "BM" type, the file's size, two reserved words, the pixels' offset.
constexpr std::uint64_t kBmpFileHeader = 14;
constexpr std::uint64_t kBmpTypeAt = 0;
constexpr std::uint64_t kBmpFileSizeAt = 2;
constexpr std::uint64_t kBmpPixelOffsetAt = 10;
constexpr std::uint16_t kBmpType = 0x4D42;
constexpr std::uint64_t kBmpInfoHeader = platform::kDibInfoHeaderBytes;
constexpr int kBitmapSide = 32;

}  // namespace

std::unique_ptr<std::uint8_t[]> AllocateBlock(std::uint64_t size, bool zeroed) {
    if (!zeroed)
        return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size ? size : 1]);
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size ? size : 1]());
}

std::unique_ptr<std::uint8_t[]> CopyBlock(std::span<const std::uint8_t> bytes) {
    auto block = AllocateBlock(bytes.size(), false);
    if (block && !bytes.empty()) std::memcpy(block.get(), bytes.data(), bytes.size());
    return block;
}

std::optional<ImageBlock> ReadIconImage(MessageSink& messages, const std::string& path, int index,
                                        int displayDepth) {
    if (index < 0) {
        messages.ReportMessage(kMsgBadIconIndex);
        return std::nullopt;
    }
    const NamedKind kind = KindByName(path);
    if (kind == NamedKind::IconFile) return ReadIconFile(messages, path);
    if (kind == NamedKind::Bitmap) return ReadBitmapFile(messages, path);
    return ReadModuleIcon(messages, path, index, displayDepth);
}

std::optional<ImageBlock> ReadIconFile(MessageSink& messages, const std::string& path) {
    InputFile file;
    if (!file.open(path)) {
        messages.ReportFileError(kMsgCannotOpen, path);
        return std::nullopt;
    }
    return ReadIconFile(messages, path, file);
}

std::optional<ImageBlock> ReadIconFile(MessageSink& messages, const std::string& path,
                                       InputFile& file) {
    auto notIconFile = [&]() -> std::optional<ImageBlock> {
        messages.ReportFileError(kMsgNotIconFile, path);
        return std::nullopt;
    };

    const auto set = platform::IcoFileImages::open(file);
    if (!set) return notIconFile();

    // The first entry of the highest colour count wins; a 16-pixel-high image counts as 0.
    auto colourCount = [&](std::size_t i) {
        const platform::IconDirEntryInfo& e = set->entry(i).info;
        return e.height == 16 ? 0 : e.colourCount;
    };
    std::size_t chosen = 0;
    for (std::size_t i = 1; i < set->size(); ++i)
        if (colourCount(i) > colourCount(chosen)) chosen = i;

    // The image must be there whole: an icon file's entries give its exact byte count.
    Bytes image;
    if (!set->bytes(chosen, image) || image.size() != set->length(chosen)) return notIconFile();
    // Bytes a library could not hold as an icon would be lost on the next save.
    if (!platform::IsStoredIconImage(image)) return notIconFile();
    auto block = CopyBlock(image);
    if (!block) return std::nullopt;
    return ImageBlock{std::move(block), static_cast<std::uint32_t>(image.size())};
}

std::optional<ImageBlock> ReadBitmapFile(MessageSink& messages, const std::string& path) {
    InputFile file;
    if (!file.open(path)) {
        messages.ReportFileError(kMsgCannotOpen, path);
        return std::nullopt;
    }
    return ReadBitmapFile(messages, path, file);
}

std::optional<ImageBlock> ReadBitmapFile(MessageSink& messages, const std::string& path,
                                         InputFile& file) {
    auto fail = [&](int id) -> std::optional<ImageBlock> {
        messages.ReportFileError(id, path);
        return std::nullopt;
    };

    Bytes fileHeader;
    if (!file.readAt(0, kBmpFileHeader, fileHeader)) return fail(kMsgNotBitmap);
    const ByteReader fh(fileHeader);
    if (*fh.u16(kBmpTypeAt) != kBmpType) return fail(kMsgNotBitmap);
    const std::uint32_t fileSize = *fh.u32(kBmpFileSizeAt);
    const std::uint32_t pixelOffset = *fh.u32(kBmpPixelOffsetAt);
    // The size field must cover both headers and must not claim more than the file holds.
    if (fileSize < kBmpFileHeader + kBmpInfoHeader || fileSize > file.size())
        return fail(kMsgNotBitmap);

    // Only the parts an icon needs are read, each checked against the size field.
    auto within = [&](std::uint64_t offset, std::uint64_t length) {
        return offset <= fileSize && length <= fileSize - offset;
    };
    Bytes infoBytes;
    if (!file.readAt(kBmpFileHeader, kBmpInfoHeader, infoBytes)) return fail(kMsgNotBitmap);
    const platform::DibHeader info = platform::ReadDibFields(infoBytes);
    // The 108- and 124-byte headers (most tools' default) begin with the same 40 bytes of
    // fields; what they add (colour space, intent) plays no part in an icon.
    const std::uint32_t infoSize = info.size;
    if (!platform::IsKnownDibHeaderSize(infoSize) || !within(kBmpFileHeader, infoSize))
        return fail(kMsgNotBitmap);

    if (info.width != kBitmapSide || info.height != kBitmapSide) return fail(kMsgOnly32x32);
    const std::uint16_t bitCount = info.bitCount;
    if (bitCount != 1 && bitCount != 4) return fail(kMsgOnly16Colours);
    if (info.compression != platform::kBiRgb) return fail(kMsgNotBitmap);

    // One plane and a colour count within the depth, or readers refuse the bitmap (and an
    // icon made of it could not be shown).
    const std::uint32_t fullTable = 1u << bitCount;
    const std::uint32_t clrUsed = info.clrUsed;
    if (info.planes != 1 || clrUsed > fullTable) return fail(kMsgNotBitmap);
    const auto tableEntries =
        static_cast<std::uint32_t>(platform::ColourTableEntries(bitCount, clrUsed));
    const std::uint64_t tableOffset = kBmpFileHeader + infoSize;
    const auto pixelBytes =
        static_cast<std::uint32_t>(platform::DibRowBytes(kBitmapSide, bitCount) * kBitmapSide);
    const auto maskBytes =
        static_cast<std::uint32_t>(platform::DibRowBytes(kBitmapSide, 1) * kBitmapSide);
    Bytes table, pixels;
    if (!within(tableOffset, 4ull * tableEntries) || !within(pixelOffset, pixelBytes) ||
        pixelOffset < tableOffset + 4ull * tableEntries ||
        !file.readAt(tableOffset, 4ull * tableEntries, table) ||
        !file.readAt(pixelOffset, pixelBytes, pixels))
        return fail(kMsgNotBitmap);

    // Header, full colour table, the pixel rows as the colour bitmap, then an all-zero
    // (fully opaque) mask: 744 bytes for 16 colours, 304 for 2.
    const std::uint32_t size =
        static_cast<std::uint32_t>(kBmpInfoHeader) + 4 * fullTable + pixelBytes + maskBytes;
    auto block = AllocateBlock(size);
    if (!block) return std::nullopt;
    std::span<std::uint8_t> out(block.get(), size);
    std::memcpy(out.data(), infoBytes.data(), kBmpInfoHeader);
    std::memcpy(out.data() + kBmpInfoHeader, table.data(), table.size());
    std::memcpy(out.data() + kBmpInfoHeader + 4 * fullTable, pixels.data(), pixelBytes);
    platform::SetU32(out, platform::kBiSizeAt, kBmpInfoHeader);     // the 40 bytes taken
    platform::SetU32(out, platform::kBiHeightAt, 2 * kBitmapSide);  // both bitmaps
    if (tableEntries != fullTable)
        platform::SetU32(out, platform::kBiClrUsedAt, 0);  // the table is now full
    return ImageBlock{std::move(block), size};
}

}  // namespace glyph
