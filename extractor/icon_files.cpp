/*
 * Builds the bytes of an icon file and of a bitmap file in memory; writing them to disk is left to
 * the caller. Both formats store their rows bottom-up and padded to four bytes, so the pixel loops
 * turn the picture's rows around. The headers carry sizes and offsets, which is why these are
 * computed before the first byte is put out.
 */
#include "extractor/icon_files.h"

#include <QPainter>

#include "platform/byte_reader.h"
#include "platform/dib_layout.h"
#include "platform/icon_directory.h"
#include "platform/standard_colours.h"

namespace skimlet {
namespace {

constexpr std::uint32_t kInfoHeaderSize = platform::kDibInfoHeaderBytes;
constexpr int kIconBits = 4;

// Rows are padded to whole 4-byte units: 20 pixels at 1 bit need 3 bytes and take 4.
std::uint32_t RowBytes(int width, int bits) {
    return static_cast<std::uint32_t>(platform::DibRowBytes(width, static_cast<unsigned>(bits)));
}

void PutInfoHeader(std::vector<std::uint8_t>& out, int width, int height, int bits,
                   std::uint32_t imageSize) {
    platform::InfoHeaderFields header;
    header.width = width;
    header.height = height;
    header.bitCount = static_cast<std::uint16_t>(bits);
    header.sizeImage = imageSize;
    platform::PutInfoHeader(out, header);
}

}  // namespace

std::vector<std::uint8_t> IconFileBytes(const QImage& picture) {
    if (picture.isNull() || picture.width() > 256 || picture.height() > 256) return {};
    // ARGB32 lets each row be read as QRgb, with colours not multiplied by alpha.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    const std::uint32_t colourRow = RowBytes(w, kIconBits);
    const std::uint32_t maskRow = RowBytes(w, 1);
    const std::uint32_t colourSize = colourRow * static_cast<std::uint32_t>(h);
    const std::uint32_t maskSize = maskRow * static_cast<std::uint32_t>(h);
    const std::uint32_t tableSize = 4 * platform::kStandardColourCount;
    // For 32 x 32 this is 40 + 64 + 512 + 128 = 744; with the 22 bytes of directory in front the
    // file has 766.
    const std::uint32_t imageSize = kInfoHeaderSize + tableSize + colourSize + maskSize;

    constexpr std::uint32_t kImageOffset = platform::kIconDirHeaderBytes + platform::kIcoEntryBytes;
    std::vector<std::uint8_t> out;
    out.reserve(kImageOffset + imageSize);
    platform::PutIconDirHeader(out, 1);
    platform::IconDirEntry entry;
    entry.info.width = platform::DirectorySide(w);
    entry.info.height = platform::DirectorySide(h);
    // The colour count carries planes times bits per pixel (4); the planes and bit count
    // words stay 0, the image header gives them.
    entry.info.colourCount = kIconBits;
    entry.bytes = imageSize;
    entry.offset = kImageOffset;
    platform::PutIcoEntry(out, entry);

    // An icon's header gives twice the height, as the colour rows and the mask rows are stacked in
    // one image.
    PutInfoHeader(out, w, 2 * h, kIconBits, colourSize);
    for (const platform::RgbColour& c : platform::kStandardColours) {
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }

    // Both buffers must start at zero, since the loop only sets bits in them.
    std::vector<std::uint8_t> colours(colourSize, 0);
    std::vector<std::uint8_t> mask(maskSize, 0);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // The top row goes last: with h = 32, y = 0 lands in row 31.
        const std::size_t row = static_cast<std::size_t>(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const QRgb px = line[x];
            const std::size_t ux = static_cast<std::size_t>(x);
            if (qAlpha(px) < 128) {
                // Black under a set mask bit leaves the screen as it was.
                mask[row * maskRow + ux / 8] |= static_cast<std::uint8_t>(0x80u >> (ux % 8));
                continue;
            }
            const auto index = static_cast<std::uint8_t>(
                platform::NearestStandardColour(static_cast<std::uint32_t>(px)));
            // Two pixels share a byte, the left one in the high half: index 9 followed by 12 gives
            // 0x9C.
            colours[row * colourRow + ux / 2] |= ux % 2 == 0 ? index << 4 : index;
        }
    }
    out.insert(out.end(), colours.begin(), colours.end());
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

std::vector<std::uint8_t> BitmapFileBytes(const QImage& picture, const QColor& background) {
    QImage canvas(kBitmapSize, kBitmapSize, QImage::Format_RGB32);
    canvas.fill(background.rgb());
    // The painter lives in this block so that it has finished with the canvas before the rows are
    // read.
    if (!picture.isNull()) {
        QPainter painter(&canvas);
        painter.drawImage(0, 0, picture);
    }

    const std::uint32_t row = RowBytes(kBitmapSize, 24);
    const std::uint32_t imageSize = row * kBitmapSize;
    // 14 is the size of the file header written below: 2 + 4 + 2 + 2 + 4 bytes. With the 40-byte
    // info header the pixels start at 54, and 54 + 3072 = 3126.
    const std::uint32_t offBits = 14 + kInfoHeaderSize;
    std::vector<std::uint8_t> out;
    out.reserve(offBits + imageSize);
    out.push_back('B');
    out.push_back('M');
    platform::PutU32(out, offBits + imageSize);
    platform::PutU16(out, 0);
    platform::PutU16(out, 0);
    platform::PutU32(out, offBits);
    PutInfoHeader(out, kBitmapSize, kBitmapSize, 24, imageSize);
    for (int y = kBitmapSize - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < kBitmapSize; ++x) {
            out.insert(out.end(), {static_cast<std::uint8_t>(qBlue(line[x])),
                                   static_cast<std::uint8_t>(qGreen(line[x])),
                                   static_cast<std::uint8_t>(qRed(line[x]))});
        }
        // 32 pixels take 96 bytes, already a multiple of four, so at this size the padding is
        // empty.
        out.resize(out.size() + (row - 3 * kBitmapSize), 0);
    }
    return out;
}

}  // namespace skimlet
