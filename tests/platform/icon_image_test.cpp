/*
 * Tests the decoding of single icon images, both bitmaps with a mask and embedded PNGs, and the
 * making of icons from them. The fixture builders compute each pixel from its position and keep
 * the encoded bytes beside the picture they should decode to, so no sample files are needed. The
 * tests decode those bytes and let Mismatch report the first pixel that differs. The same fixtures
 * are then damaged to try the refusals, and wrapped as icon files so that PIL and ImageMagick can
 * confirm the expected pictures where those tools are installed.
 */
#include "platform/icon_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/decoded_image.h"
#include "support/ico_builder.h"
#include "support/qt_bytes.h"
#include "tests/support/test_files.h"
#include "tests/support/tools.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using glyph::test::BuildDib;
using glyph::test::Dib;
using glyph::test::IcoFile;
using glyph::test::kBiBitfields;
using glyph::test::kBiRgb;
using glyph::test::ToBytes;
using glyph::test::ToolOutput;
using glyph::test::WriteBytes;

// One encoded image, without any icon file directory around it, and the picture it must decode to.
// The tolerance is for comparisons with other decoders only; the decoder under test is held to the
// expected values exactly. The beyondTable flags stay empty except for the indexed bitmaps.
struct Fixture {
    std::string name;
    Bytes bytes;
    QImage expected;  // ARGB32
    int bitCount = 0;
    int tolerance = 0;  // per channel, for the other decoders' rounding of 5- and 6-bit values
    std::vector<bool> beyondTable{};  // top row first: indexes past the colour table
};

// Some transparent pixels in every row but not in the same column.
bool Hole(int x, int y) { return (x + 2 * y) % 5 == 0; }

// Scales a value from 0..max to 0..255, rounding to nearest: 16 of 31 gives (4080 + 15) / 31 =
// 132. Adding half of max before the division does the rounding.
std::uint8_t Widen(std::uint32_t v, std::uint32_t max) {
    return static_cast<std::uint8_t>((v * 255 + max / 2) / max);
}

// Fills the image's pixels and mask from pixel(x, y) -> {stored value, expected colour};
// the mask decides the expected alpha unless the image carries its own.
template <typename PixelFn>
Fixture Make(std::string name, Dib d, PixelFn pixel, bool ownAlpha = false, int tolerance = 0) {
    // The bitmap description was taken by value, so the pixels and mask flags added here do not
    // reach the caller's copy. Both lists are filled top row first.
    QImage expected(d.width, d.height, QImage::Format_ARGB32);
    for (int y = 0; y < d.height; ++y) {
        for (int x = 0; x < d.width; ++x) {
            const auto [value, colour] = pixel(x, y);
            d.pixels.push_back(value);
            d.transparent.push_back(Hole(x, y));
            QRgb want = colour;
            // A masked pixel keeps its colour and loses only its alpha, which matters when colours
            // are later compared with alpha set aside. With ownAlpha the mask is still written
            // with the same holes, so a decoder that wrongly applied it would be caught.
            if (!ownAlpha) want = Hole(x, y) ? (colour & 0x00FFFFFFu) : (colour | 0xFF000000u);
            expected.setPixel(x, y, want);
        }
    }
    return {std::move(name), BuildDib(d), expected, d.bitCount, tolerance};
}

// The factor 53 is odd, so the red value differs for every index below 256 and a wrong index
// cannot pass for the right one. The top byte is cleared because these are stored table entries,
// without alpha.
std::vector<std::uint32_t> Palette(int n) {
    std::vector<std::uint32_t> p;
    for (int i = 0; i < n; ++i)
        p.push_back(qRgb((i * 53 + 7) & 0xFF, 255 - ((i * 17) & 0xFF), (i * 101) & 0xFF) &
                    0xFFFFFFu);
    return p;
}

Fixture Indexed(std::string name, int bits, int width, std::uint32_t clrUsed = 0) {
    // A clrUsed of 0 means the full table of the depth, 2 to the power of bits; 20 at 8 bits gives
    // a table of 20 entries.
    const int entries = (clrUsed > 0 && clrUsed <= (1u << bits)) ? clrUsed : 1 << bits;
    Dib d(width, 5, bits);
    d.clrUsed = clrUsed;
    d.palette = Palette(entries);
    const auto index = [&](int x, int y) {
        // Lets indexes run up to 12 past a short table: with 20 entries they fall in 0..31, so 20
        // to 31 have no colour. With a full table the first limit is the smaller one and every
        // index has an entry.
        return std::uint32_t(x * 7 + y * 3 + x * y) % std::min(1u << bits, entries + 12u);
    };
    Fixture f = Make(std::move(name), d, [&](int x, int y) {
        const std::uint32_t i = index(x, y);
        // An index without a table entry is expected to be black; Make then gives it alpha from
        // the mask like any other pixel.
        return std::pair{i, i < d.palette.size() ? d.palette[i] : qRgb(0, 0, 0)};
    });
    // Uses the same index function and the same row order as the pixels, so that Mismatch can look
    // up a flag by y * width + x.
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) f.beyondTable.push_back(index(x, y) >= d.palette.size());
    return f;
}

// The order is red, green, blue, alpha. An alpha mask of 0 says that the pixels carry no alpha of
// their own.
void SetMasks(Dib& d, std::array<std::uint32_t, 4> masks) {
    std::copy(masks.begin(), masks.end(), d.masks);
}

Fixture Rgb555(int width) {
    Dib d(width, 5, 16);
    return Make(
        "16-bit 5-5-5", d,
        [](int x, int y) {
            // Each channel stays within its five bits. At (1, 1) the values are 5, 10 and 4,
            // stored as 5 * 1024 + 10 * 32 + 4 = 5444, and the red is expected as Widen(5, 31) =
            // 41.
            const std::uint32_t r = (x * 5) % 32, g = (y * 9 + x) % 32, b = (x + y * 3) % 32;
            return std::pair{(r << 10) | (g << 5) | b,
                             qRgb(Widen(r, 31), Widen(g, 31), Widen(b, 31))};
        },
        false, 1);
}

// The same pixels are built for two header sizes, because the masks follow a 40-byte header but
// are fields inside a 108-byte V4 header. Green has six bits and so is widened from 63, not 31.
Fixture Rgb565(int width, std::uint32_t headerSize) {
    Dib d(width, 5, 16);
    d.compression = kBiBitfields;
    d.headerSize = headerSize;
    SetMasks(d, {0xF800, 0x07E0, 0x001F, 0});
    return Make(
        headerSize == 40 ? "16-bit 5-6-5 bit fields" : "16-bit 5-6-5 V4 header", d,
        [](int x, int y) {
            const std::uint32_t r = (x * 5) % 32, g = (y * 13 + x * 3) % 64, b = (x + y * 3) % 32;
            return std::pair{(r << 11) | (g << 5) | b,
                             qRgb(Widen(r, 31), Widen(g, 63), Widen(b, 31))};
        },
        false, 1);
}

Fixture Rgb24(int width) {
    Dib d(width, 5, 24);
    return Make("24-bit", d, [](int x, int y) {
        // The value has no room for alpha, so the top byte is cleared; Make sets the expected
        // alpha from the mask.
        const QRgb c = qRgb(x * 19 + 3, y * 47 + 1, (x * y * 29) & 0xFF) & 0xFFFFFFu;
        return std::pair{std::uint32_t{c}, c};
    });
}

// Alpha in every byte of the range, zero included; the mask must then play no part.
// rgbaOrder stores red in the lowest byte, which only bit fields can say.
Fixture Argb32(std::string name, int width, std::uint32_t compression, std::uint32_t headerSize,
               bool rgbaOrder = false) {
    Dib d(width, 5, 32);
    d.compression = compression;
    d.headerSize = headerSize;
    if (rgbaOrder) {
        SetMasks(d, {0xFF, 0xFF00, 0xFF0000, 0xFF000000u});
    } else {
        SetMasks(d, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u});
    }
    return Make(
        std::move(name), d,
        [&](int x, int y) {
            // Alpha and mask disagree on purpose: at (5, 0) the mask has a hole while the stored
            // alpha is 200, and 200 is what must come out.
            const QRgb c = qRgba(x * 17, y * 31 + 5, 200 - x * 3, (x * 40 + y * 90) & 0xFF);
            // QRgb already has blue in the lowest byte, so only the other order needs its bytes
            // rearranged, in step with the masks set above.
            const std::uint32_t stored =
                rgbaOrder ? (qAlpha(c) << 24) | (qBlue(c) << 16) | (qGreen(c) << 8) | qRed(c) : c;
            return std::pair{stored, c};
        },
        true);
}

// The counterpart of Argb32: every alpha byte is zero, and the decoder must then turn to the mask
// instead of giving an invisible picture. The peer tests recognise this fixture by its name, so
// the two must be changed together.
Fixture Rgb32MaskOnly(int width) {
    Dib d(width, 5, 32);
    return Make("32-bit, alpha from mask", d, [](int x, int y) {
        const QRgb c = qRgb(x * 17, 250 - y * 31, x * y * 3) & 0xFFFFFFu;
        return std::pair{std::uint32_t{c}, c};
    });
}

// At 13 pixels wide, the rows of every depth below 32 bits end inside a 4-byte unit and need
// padding; the 33-pixel row has one bit in its second unit. The header info test takes the first
// entry as an uncompressed bitmap five rows high, so keep one at the front.
std::vector<Fixture> DibFixtures() {
    std::vector<Fixture> f;
    f.push_back(Indexed("1-bit", 1, 13));
    f.push_back(Indexed("1-bit, 33 wide", 1, 33));
    f.push_back(Indexed("4-bit", 4, 13));
    f.push_back(Indexed("8-bit", 8, 13));
    f.push_back(Indexed("8-bit, 20-colour table", 8, 13, 20));
    f.push_back(Rgb555(13));
    f.push_back(Rgb565(13, 40));
    f.push_back(Rgb565(13, 108));
    f.push_back(Rgb24(13));
    f.push_back(Argb32("32-bit with alpha", 13, kBiRgb, 40));
    f.push_back(Argb32("32-bit bit fields with alpha", 13, kBiBitfields, 40));
    f.push_back(Argb32("32-bit with alpha, V5 header", 13, kBiRgb, 124));
    f.push_back(Argb32("32-bit R-G-B-A bit fields, V4 header", 13, kBiBitfields, 108, true));
    f.push_back(Rgb32MaskOnly(13));
    return f;
}

QByteArray SavePng(const QImage& image) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

// PNG images of each kind the decoder has to expand, written by Qt only for the fixture.
std::vector<Fixture> PngFixtures() {
    // Names here must begin with "PNG", which the header test checks against the reported kind.
    // Other tests pick the first entry as the one to damage and the last as the 48x48 icon, so the
    // order matters too.
    std::vector<Fixture> f;
    QImage rgba(13, 7, QImage::Format_ARGB32);
    for (int y = 0; y < rgba.height(); ++y)
        for (int x = 0; x < rgba.width(); ++x)
            rgba.setPixel(x, y, qRgba(x * 19, y * 37, 255 - x * 11, (x * 23 + y * 61) & 0xFF));
    f.push_back({"PNG RGBA", ToBytes(SavePng(rgba)), rgba, 32});

    // Without an alpha channel the PNG holds three 8-bit channels, hence 24 bits. The expected
    // picture goes back to ARGB32 because Mismatch accepts no other format.
    QImage opaque = rgba.convertToFormat(QImage::Format_RGB32);
    f.push_back(
        {"PNG RGB", ToBytes(SavePng(opaque)), opaque.convertToFormat(QImage::Format_ARGB32), 24});

    QImage grey(9, 6, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) grey.scanLine(y)[x] = (x * 29 + y * 7) & 0xFF;
    f.push_back(
        {"PNG grey", ToBytes(SavePng(grey)), grey.convertToFormat(QImage::Format_ARGB32), 8});

    // The table mixes opaque, half transparent and fully transparent entries, so the decoder has
    // to join the palette with its separate alpha list. For the entry with alpha 0 the exact
    // comparison looks at alpha only.
    QImage indexed(11, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 128), qRgba(0, 0, 255, 0),
                           qRgba(10, 20, 30, 255)});
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x) indexed.setPixel(x, y, (x + y) % 4);
    f.push_back({"PNG palette with transparency", ToBytes(SavePng(indexed)),
                 indexed.convertToFormat(QImage::Format_ARGB32), 8});

    // Widening 8 bits to 16 and narrowing again gives back the same value, so the original picture
    // serves as the expected one. Four channels of 16 bits make the 64.
    QImage deep = rgba.convertToFormat(QImage::Format_RGBA64);
    f.push_back({"PNG 16-bit RGBA", ToBytes(SavePng(deep)), rgba, 64});

    QImage big(48, 48, QImage::Format_ARGB32);
    big.fill(qRgba(40, 80, 120, 200));
    f.push_back({"PNG 48x48", ToBytes(SavePng(big)), big, 32});
    return f;
}

std::vector<Fixture> AllFixtures() {
    auto all = DibFixtures();
    for (auto& f : PngFixtures()) all.push_back(std::move(f));
    return all;
}

// First difference of two ARGB32 images, empty when they match. Transparent pixels of
// `want` are compared by alpha only; pixels marked in `skip` (top row first) not at all.
std::string Mismatch(const QImage& got, const QImage& want, int tolerance,
                     const std::vector<bool>& skip = {}) {
    // Returns text instead of a bool so that a failed comparison with "" prints the reason. Format
    // and size are settled first, since the loop reads both images at the same coordinates.
    if (got.isNull()) return "null image";
    if (got.format() != QImage::Format_ARGB32) return "format " + std::to_string(got.format());
    if (got.size() != want.size())
        return "size " + std::to_string(got.width()) + "x" + std::to_string(got.height());
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            if (!skip.empty() && skip[static_cast<std::size_t>(y) * want.width() + x]) continue;
            const QRgb g = got.pixel(x, y), w = want.pixel(x, y);
            // Takes the largest difference over the channels, so the tolerance applies to each one
            // and not to their sum. Colour counts only where the wanted pixel is not fully
            // transparent.
            int worst = std::abs(qAlpha(g) - qAlpha(w));
            if (qAlpha(w) != 0) {
                worst = std::max({worst, std::abs(qRed(g) - qRed(w)),
                                  std::abs(qGreen(g) - qGreen(w)), std::abs(qBlue(g) - qBlue(w))});
            }
            if (worst > tolerance) {
                char text[96];
                std::snprintf(text, sizeof text, "(%d,%d) got %08x want %08x", x, y, g, w);
                return text;
            }
        }
    }
    return {};
}

TEST(DecodeIconImage, DecodesEveryDepthAndPngKind) {
    for (const Fixture& f : AllFixtures()) {
        SCOPED_TRACE(f.name);
        // Tolerance 0 and no skipped pixels: widened 5- and 6-bit values and the black of indexes
        // past the table must both match exactly.
        EXPECT_EQ(Mismatch(DecodedImage(f.bytes), f.expected, 0), "");
    }
}

TEST(DecodeIconImage, ImageEndingAfterColourBitmapIsOpaque) {
    Dib d(13, 5, 4);
    d.palette = Palette(16);
    // No mask bytes are written at all, so the data stops right after the last colour row. That is
    // accepted, unlike a mask that has begun and is cut short.
    d.withMask = false;
    d.pixels.assign(13 * 5, 3);
    const QImage image = DecodedImage(BuildDib(d));
    ASSERT_FALSE(image.isNull());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x) ASSERT_EQ(image.pixel(x, y), d.palette[3] | 0xFF000000u);
}

TEST(DecodeIconImage, SkipsOptionalColourTableOfDeepImages) {
    const Fixture plain = Rgb24(13);
    Dib d(13, 5, 24);
    // A 24-bit image does not need a table, but one of 3 * 4 = 12 bytes is present here. A decoder
    // that did not step over it would read every pixel four places off, so the result is compared
    // with the same picture built without a table.
    d.clrUsed = 3;
    d.palette = {0x112233, 0x445566, 0x778899};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x) {
            d.pixels.push_back(plain.expected.pixel(x, y) & 0xFFFFFFu);
            d.transparent.push_back(Hole(x, y));
        }
    EXPECT_EQ(Mismatch(DecodedImage(BuildDib(d)), plain.expected, 0), "");
}

TEST(DecodeIconImage, RejectsMalformedHeadersAndShortData) {
    const Bytes good = Indexed("4-bit", 4, 13).bytes;
    ASSERT_FALSE(DecodedImage(good).isNull());
    // Header 40, table 16 * 4 = 64, then five rows of 13 * 4 = 52 bits, each padded to 8 bytes:
    // the colours end at byte 144. The mask adds five rows of 4 bytes, making 164 in all.
    const std::size_t xorEnd = 40 + 64 + 8 * 5;
    // Each case spoils one thing in a good image. The stored height covers colours and mask
    // together, so 1 halves to 0 and 2050 to 1025, one over the limit. The 32-bit value at offset
    // 12 holds planes in its low half and bits per pixel in its high half: 0x00040002 is two
    // planes at 4 bits.
    struct Case {
        const char* what;
        std::size_t offset;  // 32-bit field to overwrite, or SIZE_MAX for none
        std::uint32_t value;
        std::size_t keep;  // bytes kept
    } cases[] = {
        {"core header (12 bytes)", 0, 12, good.size()},
        {"unknown header size", 0, 56, good.size()},
        {"zero width", 4, 0, good.size()},
        {"negative width", 4, 0xFFFFFFF3u, good.size()},
        {"width over 1024", 4, 1025, good.size()},
        {"zero height", 8, 1, good.size()},
        {"top-down height", 8, static_cast<std::uint32_t>(-10), good.size()},
        {"height over 1024", 8, 2050, good.size()},
        {"two planes", 12, 0x00040002, good.size()},
        {"2 bits per pixel", 12, 0x00020001, good.size()},
        {"RLE4", 16, 2, good.size()},
        {"bit fields on 4 bits", 16, 3, good.size()},
        {"PNG-in-DIB compression", 16, 5, good.size()},
        {"truncated header", SIZE_MAX, 0, 39},
        {"truncated colour table", SIZE_MAX, 0, 40 + 60},
        {"colour bitmap one byte short", SIZE_MAX, 0, xorEnd - 1},
        {"mask cut short", SIZE_MAX, 0, good.size() - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes(good.begin(), good.begin() + c.keep);
        // The cases that overwrite a field keep the whole image, so the four bytes written are
        // inside it.
        if (c.offset != SIZE_MAX) platform::SetU32(bytes, c.offset, c.value);
        EXPECT_TRUE(DecodedImage(bytes).isNull());
    }
    Bytes planesZero = good;
    platform::SetU16(planesZero, 12, 0);
    EXPECT_FALSE(DecodedImage(planesZero).isNull()) << "planes 0 occurs in files";
    Bytes padded = good;
    padded.resize(good.size() + 70, 0xEE);
    EXPECT_EQ(Mismatch(DecodedImage(padded), Indexed("4-bit", 4, 13).expected, 0), "")
        << "resource padding after the mask";
}

TEST(DecodeIconImage, RejectsBrokenPng) {
    Bytes png = PngFixtures()[0].bytes;
    // The closing IEND chunk is 12 bytes long, so dropping 20 also cuts into the chunk before it.
    EXPECT_TRUE(DecodedImage(Bytes(png.begin(), png.end() - 20)).isNull());
    Bytes badCrc = png;
    badCrc[40] ^= 0x55;  // inside IDAT
    EXPECT_TRUE(DecodedImage(badCrc).isNull());
    // One pixel over the 1024 limit, in a PNG that is otherwise well formed.
    QImage huge(1025, 1, QImage::Format_ARGB32);
    huge.fill(Qt::red);
    EXPECT_TRUE(DecodedImage(ToBytes(SavePng(huge))).isNull());
}

// A chunk whose length field claims far more than the image holds is refused before the
// PNG library sees it (it would size sPLT and tEXt chunks from that field); a chunk that
// fits is read as ever.
TEST(DecodeIconImage, RefusesPngChunksLongerThanTheImage) {
    const Bytes png = PngFixtures()[0].bytes;
    // Puts a chunk between IHDR and the rest of the PNG, with a length field that need not agree
    // with the bytes that follow it. The split at 33 is 8 bytes of signature plus 25 of IHDR:
    // length 4, type 4, data 13 and CRC 4.
    auto withChunk = [&](const char* type, std::uint32_t claimed, std::size_t present) {
        Bytes out(png.begin(), png.begin() + 33);  // signature and IHDR
        // PNG numbers are stored with the highest byte first, unlike those of a bitmap header.
        for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(claimed >> (8 * i)));
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), present, 'x');
        out.insert(out.end(), png.begin() + 33, png.end());
        return out;
    };
    for (const char* type : {"sPLT", "tEXt", "zTXt", "iTXt"}) {
        SCOPED_TRACE(type);
        // Both claimed lengths are below 2 to the power of 31, the limit set by the PNG standard,
        // so checking that limit alone would not refuse them; they have to be compared with the
        // bytes at hand.
        EXPECT_TRUE(DecodedImage(withChunk(type, 0x7FFFFFF0u, 8)).isNull());
        EXPECT_TRUE(DecodedImage(withChunk(type, 2000000000u, 0)).isNull());
    }
    // A well-formed tEXt chunk (length, type, "a\0b", CRC) still decodes.
    Bytes text(png.begin(), png.begin() + 33);
    const std::uint8_t chunk[] = {0, 0, 0, 3, 't', 'E', 'X', 't', 'a', 0, 'b'};
    text.insert(text.end(), std::begin(chunk), std::end(chunk));
    // A chunk's CRC covers its type and data but not its length field, hence the start at byte 4
    // and the count of 11 - 4 = 7.
    const std::uint32_t crc =
        static_cast<std::uint32_t>(crc32(0, chunk + 4, static_cast<unsigned>(sizeof chunk - 4)));
    for (int i = 3; i >= 0; --i) text.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    text.insert(text.end(), png.begin() + 33, png.end());
    EXPECT_FALSE(DecodedImage(text).isNull());
}

TEST(ReadIconImageInfo, ReportsEveryFixturesHeader) {
    for (const Fixture& f : AllFixtures()) {
        SCOPED_TRACE(f.name);
        const auto info = platform::ReadIconImageInfo(f.bytes);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->width, f.expected.width());
        EXPECT_EQ(info->height, f.expected.height());
        EXPECT_EQ(info->bitCount, f.bitCount);
        // A PNG has no planes field, yet it too must be reported with 1.
        EXPECT_EQ(info->planes, 1);
        EXPECT_EQ(info->isPng, platform::IsPngImage(f.bytes));
        EXPECT_EQ(info->isPng, f.name.starts_with("PNG"));
    }
    const Bytes good = DibFixtures()[0].bytes;
    Bytes topDown = good;
    // The fixture is 5 rows high and stores 10. With -10 the info reader must still report 5,
    // although the decoder refuses such an image in the malformed header test: reading the header
    // is more lenient than decoding.
    const std::int32_t storedHeight = static_cast<std::int32_t>(*platform::ByteReader(good).u32(8));
    platform::SetU32(topDown, 8, static_cast<std::uint32_t>(-storedHeight));
    EXPECT_EQ(platform::ReadIconImageInfo(topDown)->height, storedHeight / 2) << "top down";
    // One byte less than the smallest accepted header.
    EXPECT_FALSE(platform::ReadIconImageInfo(Bytes(good.begin(), good.begin() + 39)));
    Bytes core = good;
    platform::SetU32(core, 0, 12);
    EXPECT_FALSE(platform::ReadIconImageInfo(core));
    EXPECT_FALSE(platform::ReadIconImageInfo(Bytes{}));
}

// Signature and IHDR only; the info reader needs nothing more.
Bytes PngHeader(std::uint32_t width, std::uint32_t height, int depth, int colourType) {
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back((v >> shift) & 0xFF);
    // After depth and colour type come compression, filter and interlace, then four zero bytes in
    // place of the CRC. The tests rely on the info reader not checking that CRC.
    b.insert(b.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colourType), 0,
                       0, 0, 0, 0, 0, 0});
    return b;
}

TEST(ReadIconImageInfo, ReportsPngHeaders) {
    // The bit count is depth times channels. Colour types 0 and 3 have one channel, 2 has three, 4
    // has two and 6 has four, so depth 16 with type 2 gives 48.
    struct Case {
        int depth, colourType, bitCount;
    } cases[] = {{8, 0, 8}, {1, 0, 1},  {8, 2, 24}, {16, 2, 48}, {4, 3, 4},
                 {8, 3, 8}, {8, 4, 16}, {8, 6, 32}, {16, 6, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth * 10 + c.colourType);
        const auto info = platform::ReadIconImageInfo(PngHeader(256, 48, c.depth, c.colourType));
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->isPng);
        EXPECT_EQ(info->width, 256);
        EXPECT_EQ(info->height, 48);
        EXPECT_EQ(info->bitCount, c.bitCount);
    }
    // Colour type 5 is not defined by PNG. The next two are a zero width and a width that does not
    // fit in 31 bits.
    EXPECT_FALSE(platform::ReadIconImageInfo(PngHeader(32, 32, 8, 5)));
    EXPECT_FALSE(platform::ReadIconImageInfo(PngHeader(0, 32, 8, 6)));
    EXPECT_FALSE(platform::ReadIconImageInfo(PngHeader(0x80000000u, 32, 8, 6)));
    const Bytes whole = PngHeader(32, 32, 8, 6);
    // Leaves 23 of 33 bytes, which cuts off the last byte of the height.
    EXPECT_FALSE(platform::ReadIconImageInfo(Bytes(whole.begin(), whole.end() - 10)));
    EXPECT_TRUE(platform::IsPngImage(whole));
    // The signature is 8 bytes, so 7 matching ones are not enough.
    EXPECT_FALSE(platform::IsPngImage(Bytes(whole.begin(), whole.begin() + 7)));
}

// Every prefix and thousands of corrupted copies: no crash, no over-read (the sanitizer
// build sees to that), and any image that comes out has a sane size.
TEST(DecodeIconImage, SurvivesTruncationAndCorruption) {
    const auto check = [](std::span<const std::uint8_t> bytes) {
        // An exact-size heap copy, so that a read past the end is one the sanitizer sees.
        std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes.size() + 1]);
        std::copy(bytes.begin(), bytes.end(), copy.get());
        const std::span<const std::uint8_t> exact(copy.get(), bytes.size());
        const QImage image = DecodedImage(exact);
        (void)platform::ReadIconImageInfo(exact);
        if (!image.isNull()) {
            // An ASSERT leaves only the lambda, so after a bad size the loops below carry on with
            // the next input.
            ASSERT_GE(image.width(), 1);
            ASSERT_LE(image.width(), 1024);
            ASSERT_GE(image.height(), 1);
            ASSERT_LE(image.height(), 1024);
        }
    };
    // The fixed seed repeats the same corruptions on each run for the same fixtures, so a failure
    // can be reproduced.
    std::mt19937 random(20240611);
    for (const Fixture& f : AllFixtures()) {
        SCOPED_TRACE(f.name);
        for (std::size_t n = 0; n <= f.bytes.size(); ++n) check(std::span(f.bytes).first(n));
        for (int trial = 0; trial < 300; ++trial) {
            Bytes bytes = f.bytes;
            const int flips = 1 + random() % 4;
            for (int i = 0; i < flips; ++i) {
                // Mostly in the header, where a flip changes the layout.
                const std::size_t span =
                    (random() % 2) ? std::min<std::size_t>(bytes.size(), 60) : bytes.size();
                // The value is 1 to 255 and never 0, so each step really changes the byte it hits.
                bytes[random() % span] ^= static_cast<std::uint8_t>(1 + random() % 255);
            }
            check(bytes);
        }
    }
}

TEST(CreateIconFromResource, MakesLargeIcons) {
    // Both large pictures have one colour throughout. Scaling them to 32x32 must leave that colour
    // as it was, so a single pixel from the middle can be compared exactly.
    Dib solid(48, 48, 24);
    solid.pixels.assign(48 * 48, 0x405060);
    const struct {
        const char* what;
        Bytes bytes;
        QRgb colour;
    } large[] = {{"48x48 PNG", PngFixtures().back().bytes, qRgba(40, 80, 120, 200)},
                 {"48x48 DIB", BuildDib(solid), qRgb(0x40, 0x50, 0x60)}};
    for (const auto& c : large) {
        SCOPED_TRACE(c.what);
        const platform::Icon scaled = platform::CreateIconFromResource(c.bytes);
        ASSERT_FALSE(scaled.isNull());
        EXPECT_EQ(platform::DisplayImage(scaled).size(), QSize(32, 32));
        EXPECT_EQ(platform::DisplayImage(scaled).format(), QImage::Format_ARGB32);
        EXPECT_EQ(platform::DisplayImage(scaled).pixel(16, 16), c.colour);
    }

    Dib d(32, 32, 4);
    d.palette = Palette(16);
    for (int i = 0; i < 32 * 32; ++i) {
        d.pixels.push_back(i % 16);
        d.transparent.push_back(i % 3 == 0);
    }
    const Bytes bits32 = BuildDib(d);
    const platform::Icon exact = platform::CreateIconFromResource(bits32);
    ASSERT_FALSE(exact.isNull());
    EXPECT_EQ(platform::DisplayImage(exact), DecodedImage(bits32)) << "32x32 is not resampled";

    // A copy must show the same picture, and emptying the copy must leave the original usable.
    platform::Icon copy = exact;
    EXPECT_EQ(platform::DisplayImage(copy), platform::DisplayImage(exact));
    copy = platform::Icon();
    EXPECT_TRUE(copy.isNull());
    EXPECT_FALSE(exact.isNull());

    // Cursor data has two 16-bit numbers ahead of the bitmap, here 1 and 2. With false as the
    // second argument these four bytes must be skipped before the header is read.
    Bytes cursor = {1, 0, 2, 0};  // hot spot
    cursor.insert(cursor.end(), bits32.begin(), bits32.end());
    EXPECT_FALSE(platform::CreateIconFromResource(cursor, false).isNull());

    // The first four bytes read as 0x42424242, which is no known header size.
    EXPECT_TRUE(platform::CreateIconFromResource(Bytes(100, 0x42)).isNull());
    EXPECT_TRUE(platform::CreateIconFromResource(Bytes{}).isNull());
    // The same bytes were accepted above with the default arguments, so it is the third argument
    // that causes the refusal.
    EXPECT_TRUE(platform::CreateIconFromResource(bits32, true, 0x00010000).isNull());
}

// --- Against independent decoders -------------------------------------------------------

QImage FromRgba(int width, int height, const QByteArray& rgba) {
    // Refuses output whose length does not fit the size, since the loop below would otherwise read
    // past its end. The product is computed as qsizetype so that large sides do not overflow an
    // int. A null image tells the caller that the tool gave nothing usable.
    if (width <= 0 || height <= 0 || rgba.size() != qsizetype{width} * height * 4) return {};
    QImage image(width, height, QImage::Format_ARGB32);
    const auto* p = reinterpret_cast<const uchar*>(rgba.constData());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += 4) image.setPixel(x, y, qRgba(p[0], p[1], p[2], p[3]));
    return image;
}

// Applied to both images, this makes Mismatch compare colours everywhere, including pixels that
// were fully transparent and would otherwise be checked by alpha only.
QImage Opaque(QImage image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, image.pixel(x, y) | 0xFF000000u);
    return image;
}

// Every fixture as a one-image icon file in dir, in fixture order.
QStringList WriteIcoFiles(const QTemporaryDir& dir, const std::vector<Fixture>& fixtures) {
    QStringList paths;
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
        const Fixture& f = fixtures[i];
        const QString path = dir.filePath(QString("fixture%1.ico").arg(i));
        // One failed write gives an empty list, which the callers catch by comparing its size with
        // the number of fixtures.
        if (!WriteBytes(path,
                        IcoFile({{f.bytes, f.expected.width(), f.expected.height(), f.bitCount}})))
            return {};
        paths << path;
    }
    return paths;
}

// Where a peer decoder is known to part from the icon rules, what is left to compare.
enum class Compare { All, ColoursOnly, Skip };

void ExpectSameAsPeer(const Fixture& f, const QImage& peer, Compare how) {
    const QImage ours = DecodedImage(f.bytes);
    if (how == Compare::ColoursOnly) {
        // The peer's picture is passed as the wanted one. Pixels with an index past the colour
        // table are left out, as other decoders need not make them black.
        EXPECT_EQ(Mismatch(Opaque(ours), Opaque(peer), f.tolerance, f.beyondTable), "");
    } else {
        EXPECT_EQ(Mismatch(ours, peer, f.tolerance, f.beyondTable), "");
    }
}

TEST(DecodeIconImageAgainstPeers, SameRgbaAsPil) {
    const QString python = glyph::test::PythonWithPil();
    if (python.isEmpty()) GTEST_SKIP() << "python3 with PIL not found";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto fixtures = AllFixtures();
    const QStringList paths = WriteIcoFiles(dir, fixtures);
    ASSERT_EQ(paths.size(), static_cast<qsizetype>(fixtures.size()));
    // The script prints one line of three fields per file even when loading fails, so line i
    // belongs to fixture i. A failure prints size 0 and the error's name, which FromRgba turns
    // into a null image and the assertion below shows.
    const auto out = ToolOutput(python, QStringList{"-c", R"(
import sys
from PIL import Image
for path in sys.argv[1:]:
    try:
        im = Image.open(path)
        im.load()
        im = im.convert("RGBA")
        print(im.size[0], im.size[1], im.tobytes().hex())
    except Exception as e:
        print(0, 0, type(e).__name__)
)"} + paths);
    ASSERT_TRUE(out);
    const QList<QByteArray> lines = out->split('\n');
    // The output ends in a newline, so splitting it can leave one empty line more than there are
    // fixtures.
    ASSERT_GE(lines.size(), static_cast<qsizetype>(fixtures.size()));
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
        const Fixture& f = fixtures[i];
        SCOPED_TRACE(f.name);
        const QList<QByteArray> fields = lines[i].split(' ');
        ASSERT_EQ(fields.size(), 3);
        const QImage pil =
            FromRgba(fields[0].toInt(), fields[1].toInt(), QByteArray::fromHex(fields[2]));
        ASSERT_FALSE(pil.isNull()) << "PIL: " << fields[2].constData();
        // PIL takes a 32-bit image's alpha bytes even when all are zero, and its icon loader
        // drops an embedded PNG's tRNS; those alphas are held to the builder's values above.
        const bool pilAlphaDiffers =
            f.name == "32-bit, alpha from mask" || f.name == "PNG palette with transparency";
        ExpectSameAsPeer(f, pil, pilAlphaDiffers ? Compare::ColoursOnly : Compare::All);
    }
}

TEST(DecodeIconImageAgainstPeers, SameRgbaAsImageMagick) {
    const QString convert = QStandardPaths::findExecutable("convert");
    // Finding a program of this name is not enough; it must also run with -version before it is
    // relied on.
    if (convert.isEmpty() || !ToolOutput(convert, {"-version"}))
        GTEST_SKIP() << "ImageMagick not found";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto fixtures = AllFixtures();
    const QStringList paths = WriteIcoFiles(dir, fixtures);
    ASSERT_EQ(paths.size(), static_cast<qsizetype>(fixtures.size()));
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
        const Fixture& f = fixtures[i];
        SCOPED_TRACE(f.name);
        // ImageMagick's icon reader knows only 40-byte BI_RGB headers, reads no 16-bit images
        // and refuses indexes past the colour table; like PIL it takes a 32-bit image's zero
        // alpha bytes over the mask.
        const platform::ByteReader header(f.bytes);
        // Offset 0 holds the header size and offset 16 the compression. A PNG is let through first
        // because those offsets mean nothing in it.
        const bool plainHeader =
            platform::IsPngImage(f.bytes) || (header.u32(0) == 40u && header.u32(16) == 0u);
        const bool beyondTable =
            std::find(f.beyondTable.begin(), f.beyondTable.end(), true) != f.beyondTable.end();
        if (!plainHeader || f.bitCount == 16 || beyondTable) continue;
        // The raw output has four channels of one byte each, even for the 16-bit PNG, and carries
        // no dimensions. The size therefore comes from the fixture, and a picture of another size
        // shows up as a wrong byte count.
        const auto out = ToolOutput(convert, {paths[int(i)], "-depth", "8", "rgba:-"});
        ASSERT_TRUE(out) << "convert failed";
        const QImage magick = FromRgba(f.expected.width(), f.expected.height(), *out);
        ASSERT_FALSE(magick.isNull()) << "unexpected size: " << out->size() << " bytes";
        // Only the mask fixture is reduced to colours here; the PNG palette's alpha is compared in
        // full, unlike in the PIL test.
        ExpectSameAsPeer(f, magick,
                         f.name == "32-bit, alpha from mask" ? Compare::ColoursOnly : Compare::All);
    }
}

}  // namespace
