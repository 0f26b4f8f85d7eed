// The icon a file manager shows and its thumbnail picture: which image is chosen for a
// size, from icon files, PE modules and 16-bit libraries, and how pictures are scaled.
#include "platform/shown_icon.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "platform/pixel_scale.h"
#include "support/ico_builder.h"
#include "support/ne_builder.h"
#include "support/pe_builder.h"
#include "support/test_files.h"

using namespace glyph::test;
using platform::PixelBuffer;

namespace {

// The tests write small icon files and modules to a temporary folder, or take ready ones from the
// fixtures, and ask for the picture shown at a given size. ShownIconPicture hands back the chosen
// image at its own size and a null picture when there is nothing to show, so the width alone tells
// which image was picked. ScalePicture, the separate resizing step, is tested on pictures built in
// memory.
QString Fixture(const char* name) { return QStringLiteral(GLYPH_FIXTURES "/pe/") + name; }

TEST(ShownIconPicture, TheImageFittingTheSizeAndNeverASmallerOneWhenALargerExists) {
    QTemporaryDir dir;
    const QString ico = dir.filePath("sizes.ico");
    // The sizes are out of order, so taking the first or last entry that fits would not pass. The
    // two 32x32 images differ in depth only, which the width checks below cannot tell apart.
    ASSERT_TRUE(WriteBytes(ico, IcoFile({FilledDib(16, 16, 4), FilledDib(48, 48, 8),
                                         FilledDib(32, 32, 4), FilledDib(32, 32, 8)})));
    // A bitmap (not PNG) image of 256: its entry's width and height bytes are 0.
    const QString large = dir.filePath("large.ico");
    ASSERT_TRUE(WriteBytes(large, IcoFile({FilledDib(48, 48, 8), FilledDib(256, 256, 8)})));
    const QString library = dir.filePath("one.icl");
    // The second group holds an exact 48x48 image, yet 48 must give the 32x32 one, the largest of
    // the first group.
    ASSERT_TRUE(WriteBytes(
        library, BuildNeModule(NeIconTypes({{{16, 16, 4}, {32, 32, 4}}, {{48, 48, 8}}})).bytes));
    const struct {
        const char* what;
        QString file;
        int size;
        int width;  // of the chosen image; 0 for none
    } cases[] = {
        {"icon file, exact size", ico, 32, 32},
        {"icon file, between sizes: the larger", ico, 40, 48},
        {"icon file, larger than every image: the largest", ico, 256, 48},
        {"icon file, smaller than every image: the smallest", ico, 8, 16},
        {"icon file, the 256x256 bitmap for 128", large, 128, 256},
        {"PE, first group (APPICON) without a large image", Fixture("icons32.dll"), 128, 48},
        {"PE, first group at 16", Fixture("icons32.dll"), 16, 16},
        {"PE32+, the 256x256 PNG for 128", Fixture("icons64.dll"), 128, 256},
        {"PE32+, the 32x32 image for 32", Fixture("icons64.dll"), 32, 32},
        {"16-bit library: its first group only", library, 48, 32},
        {"module without icons", Fixture("noicons.dll"), 128, 0},
        {"missing file", dir.filePath("none.ico"), 32, 0},
    };
    for (const auto& c : cases) {
        const PixelBuffer picture = platform::ShownIconPicture(c.file.toStdString(), c.size);
        EXPECT_EQ(picture.width(), c.width) << c.what;
        // Every image here is square, so the width serves for the height too; a null picture gives
        // 0 for both.
        EXPECT_EQ(picture.height(), c.width) << c.what;
    }
}

TEST(ShownIconPicture, DamagedFilesShowNothing) {
    QTemporaryDir dir;
    Bytes ico = IcoFile({FilledDib(32, 32, 4)});
    // An icon file has a 6-byte header and 16 bytes per entry, so 12 bytes end inside the only
    // entry. The image starts at 22 and its colour table at 62, so 100 bytes end inside that
    // table.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"directory cut short", Bytes(ico.begin(), ico.begin() + 12)},
        {"image cut short", Bytes(ico.begin(), ico.begin() + 100)},
        {"no images", IcoFile({})},
        {"cursor file", IcoFile({FilledDib(32, 32, 4)}, 2)},
        {"65535 entries past the end",
         [] {
             Bytes b = IcoFile({FilledDib(32, 32, 4)});
             // Bytes 4 and 5 are the header's entry count, low byte first.
             b[4] = b[5] = 0xFF;
             return b;
         }()},
    };
    for (const auto& c : cases) {
        const QString file = dir.filePath("bad.ico");
        ASSERT_TRUE(WriteBytes(file, c.bytes));
        EXPECT_TRUE(platform::ShownIconPicture(file.toStdString(), 32).isNull()) << c.what;
    }
}

// What this process has read from files so far, where the system counts it.
std::optional<long long> BytesReadSoFar() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return std::nullopt;
    for (const QByteArray& line : io.readAll().split('\n')) {
        // rchar counts the bytes asked of read calls even when they come from the page cache, so
        // repeated reads of a cached file still show.
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    }
    return std::nullopt;
}

// A group of 65,535 entries all naming one large image: the choice looks at the head of
// each entry's image only, and the chosen image is read once.
TEST(ShownIconPicture, ManyEntriesNamingOneLargeImageReadOnlyItsHead) {
    if (!BytesReadSoFar()) GTEST_SKIP() << "no count of bytes read on this system";
    const Bytes image = BuildDib(FilledDib(128, 128, 32));
    // All entries end in id 1, the one image resource below. That image takes 67,624 bytes: header
    // 40, pixels 65,536, mask 2,048.
    const std::vector<IconGroupEntryDef> entries(
        65535, IconGroupEntryDef{128, 128, 0, 1, 32, static_cast<std::uint32_t>(image.size()), 1});
    PeTypeDef groups{14, {{platform::ResourceName::fromId(1), IconGroupBytes(entries)}}};
    PeTypeDef images{3, {{platform::ResourceName::fromId(1), image}}};
    const Bytes module = BuildPeImage(PeResourceSection({groups, images}));
    QTemporaryDir dir;
    const QString file = dir.filePath("many.dll");
    ASSERT_TRUE(WriteBytes(file, module));

    // Counted after the module is written, so that little but the call under test lies between the
    // two readings.
    const long long before = *BytesReadSoFar();
    const PixelBuffer picture = platform::ShownIconPicture(file.toStdString(), 128);
    const long long read = *BytesReadSoFar() - before;
    EXPECT_EQ(picture.width(), 128);
    // The module is about 985 KB, so the limit is near 3.9 MB. A 40-byte header per entry comes to
    // 2.6 MB, which fits along with the group and one full image; the whole image per entry would
    // be about 4.4 GB.
    EXPECT_LE(read, 4 * static_cast<long long>(module.size()));
}

TEST(ScalePicture, AveragesWhenShrinkingAndInterpolatesWhenGrowing) {
    PixelBuffer square(2, 2);
    square.row(0)[0] = platform::Rgb(255, 0, 0);
    square.row(0)[1] = platform::Argb(0, 0, 255, 0);  // transparent green lends no colour
    square.row(1)[0] = platform::Rgb(255, 0, 0);
    square.row(1)[1] = platform::Argb(0, 0, 255, 0);
    const PixelBuffer one = platform::ScalePicture(square, 1, 1);
    ASSERT_EQ(one.width(), 1);
    // Alpha is the plain mean, 510 / 4 = 127.5, rounded up to 128. Colour is weighted by alpha, so
    // red stays 255 instead of being halved.
    EXPECT_EQ(one.pixel(0, 0), platform::Argb(128, 255, 0, 0));

    PixelBuffer flat(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) flat.row(y)[x] = platform::Rgb(10, 20, 30);
    // Neither side grows by a whole factor, so weights that do not add up to one would shift the
    // flat colour somewhere.
    const PixelBuffer big = platform::ScalePicture(flat, 10, 7);
    ASSERT_EQ(big.width(), 10);
    ASSERT_EQ(big.height(), 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(big.pixel(x, y), platform::Rgb(10, 20, 30));

    // Growing a two-colour row blends between them, ends kept.
    PixelBuffer row(2, 1);
    row.row(0)[0] = platform::Rgb(0, 0, 0);
    row.row(0)[1] = platform::Rgb(200, 200, 200);
    const PixelBuffer wide = platform::ScalePicture(row, 4, 1);
    EXPECT_EQ(wide.pixel(0, 0), platform::Rgb(0, 0, 0));
    EXPECT_EQ(wide.pixel(3, 0), platform::Rgb(200, 200, 200));
    // Pixel centres are mapped: x = 1 falls at 1.5 * 2 / 4 - 0.5 = 0.25, a quarter of the way to
    // 200. Mapping end to end would give a third, about 67.
    EXPECT_EQ(wide.pixel(1, 0), platform::Rgb(50, 50, 50));

    EXPECT_TRUE(platform::ScalePicture(PixelBuffer(), 4, 4).isNull());
    // A null source or a zero side gives a null picture.
    EXPECT_TRUE(platform::ScalePicture(flat, 0, 4).isNull());
}

}  // namespace
