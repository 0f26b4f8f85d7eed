#include "platform/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/tools.h"

namespace {

using platform::PixelBuffer;
using Bytes = std::vector<std::uint8_t>;

struct Picture {
    const char* name;
    PixelBuffer pixels;
    // How the stream stores it: RGBA (6) or a palette (3) of this many bits an index.
    std::uint8_t colourType;
    std::uint8_t bitDepth;
};

// A picture of width x height whose pixel i is colour(i).
template <typename Colour>
PixelBuffer Painted(int width, int height, Colour colour) {
    PixelBuffer p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.row(y)[x] = colour(y * width + x);
    return p;
}

// Pictures that show what a writer can get wrong: the smallest, an odd width, every alpha
// and colour byte, flat transparent areas with a few opaque pixels, and a large one; then
// palettes of every index width, at widths that end inside a byte, with colours that differ
// in alpha only, and one colour more than a palette holds. A palette picture with alpha
// comes before opaque ones: nothing of its transparency may be left for them.
std::vector<Picture> Pictures() {
    std::vector<Picture> pictures;
    PixelBuffer one(1, 1);
    one.row(0)[0] = 0x80FF0102u;
    pictures.push_back({"one pixel", one, 3, 1});
    PixelBuffer odd(3, 257);
    for (int y = 0; y < odd.height(); ++y)
        for (int x = 0; x < odd.width(); ++x)
            odd.row(y)[x] = (std::uint32_t(y) << 24) | (std::uint32_t(255 - y) << 16) |
                            (std::uint32_t(x * 85) << 8) | std::uint32_t((x + y) & 0xFF);
    pictures.push_back({"odd width, every byte value", odd, 6, 8});
    PixelBuffer sparse(32, 32);
    for (int i = 0; i < 32; i += 5) sparse.row(i)[31 - i] = 0xFF00FF00u;
    pictures.push_back({"transparent with a few pixels", sparse, 3, 1});
    PixelBuffer large(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            large.row(y)[x] = 0xFF000000u | std::uint32_t((x * 7919 + y * 104729) & 0xFFFFFF);
    pictures.push_back({"256 x 256, noisy", large, 6, 8});
    // Opaque and translucent colours taken in turns, so that the palette's order is not theirs.
    const auto mixed = [](int count) {
        return [count](int i) {
            const auto c = std::uint32_t(i % count);
            return (c % 2 ? 0xFF000000u : (c * 0x01000000u)) | (c * 0x010203u & 0xFFFFFF);
        };
    };
    pictures.push_back(
        {"one colour, translucent", Painted(16, 16, [](int) { return 0x40102030u; }), 3, 1});
    pictures.push_back(
        {"256 colours, every other one translucent", Painted(19, 27, mixed(256)), 3, 8});
    pictures.push_back({"two colours, width 13",
                        Painted(13, 5, [](int i) { return i % 3 ? 0xFFFFFFFFu : 0xFF000000u; }), 3,
                        1});
    pictures.push_back(
        {"four colours, alpha only, width 7",
         Painted(7, 7, [](int i) { return std::uint32_t(i % 4 * 0x55) << 24 | 0x00ABCDEFu; }), 3,
         2});
    pictures.push_back(
        {"sixteen colours, width 5",
         Painted(5, 9, [](int i) { return 0xFF000000u | std::uint32_t(i % 16 * 0x111111); }), 3,
         4});
    pictures.push_back({"257 colours", Painted(17, 17, mixed(257)), 6, 8});
    return pictures;
}

// R, G, B, A bytes, as decoders give them.
Bytes Rgba(const PixelBuffer& p) {
    Bytes out;
    for (const std::uint32_t v : p.pixels()) {
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 24));
    }
    return out;
}

// Decoded by libpng, which checks every CRC and the compressed stream's checksum.
Bytes DecodeWithLibpng(const Bytes& png, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    image.format = PNG_FORMAT_RGBA;
    Bytes out(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return out;
}

// The data of the first chunk of the type, when there is one.
std::optional<Bytes> Chunk(const Bytes& png, const char* type) {
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length =
            (std::uint32_t(png[at]) << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        if (std::memcmp(png.data() + at + 4, type, 4) == 0)
            return Bytes(png.begin() + at + 8, png.begin() + at + 8 + length);
        at += 12 + length;
    }
    return std::nullopt;
}

TEST(EncodePng, DecodesToThePicturesPixelsInLibpng) {
    for (const Picture& p : Pictures()) {
        SCOPED_TRACE(p.name);
        Bytes png;
        ASSERT_TRUE(platform::EncodePng(p.pixels, png));
        int w = 0, h = 0;
        EXPECT_EQ(DecodeWithLibpng(png, w, h), Rgba(p.pixels));
        EXPECT_EQ(w, p.pixels.width());
        EXPECT_EQ(h, p.pixels.height());
        const auto header = Chunk(png, "IHDR");
        ASSERT_TRUE(header && header->size() == 13);
        EXPECT_EQ((*header)[8], p.bitDepth);
        EXPECT_EQ((*header)[9], p.colourType);
        // 3937 pixels a metre both ways.
        EXPECT_EQ(Chunk(png, "pHYs"), (Bytes{0, 0, 0x0F, 0x61, 0, 0, 0x0F, 0x61, 1}));
        // The same picture again gives the same stream: nothing is left over from the last.
        Bytes again;
        ASSERT_TRUE(platform::EncodePng(p.pixels, again));
        EXPECT_EQ(again, png);
    }
    Bytes none{1, 2, 3};
    EXPECT_FALSE(platform::EncodePng(PixelBuffer(), none));
    EXPECT_TRUE(none.empty());
}

TEST(EncodePng, DecodesToThePicturesPixelsInPeers) {
    const QString python = glyph::test::PythonWithPil();
    const QString convert = QStandardPaths::findExecutable("convert");
    if (python.isEmpty() && convert.isEmpty()) GTEST_SKIP() << "neither PIL nor ImageMagick";
    QTemporaryDir dir;
    for (const Picture& p : Pictures()) {
        SCOPED_TRACE(p.name);
        Bytes png;
        ASSERT_TRUE(platform::EncodePng(p.pixels, png));
        const QString path = dir.filePath(QStringLiteral("p.png"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char*>(png.data()), static_cast<qint64>(png.size()));
        f.close();
        const Bytes want = Rgba(p.pixels);
        const auto asBytes = [](const QByteArray& a) { return Bytes(a.begin(), a.end()); };
        if (!python.isEmpty()) {
            const auto out = glyph::test::ToolOutput(
                python, {"-c",
                         "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
                         "im.load()\nsys.stdout.buffer.write(im.convert('RGBA').tobytes())",
                         path});
            ASSERT_TRUE(out);
            EXPECT_EQ(asBytes(*out), want) << "PIL";
        }
        if (!convert.isEmpty()) {
            const auto out = glyph::test::ToolOutput(convert, {path, "-depth", "8", "rgba:-"});
            ASSERT_TRUE(out);
            EXPECT_EQ(asBytes(*out), want) << "ImageMagick";
        }
    }
}

}  // namespace
