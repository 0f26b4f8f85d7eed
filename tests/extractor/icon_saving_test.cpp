/*
 * Drives the form's two save buttons and checks the written icon and bitmap files byte by byte,
 * then through outside decoders where these are installed. Source icons are generated from small
 * pixel functions, and the same functions yield the expected colours, so source and expectation
 * cannot drift apart. Save queues the dialog's answer, clicks a button and returns the bytes on
 * disk; the layout helpers check headers and the pixel helpers check contents. Other tests cover
 * cancelling, failed writes, overwriting, the real save dialog and the icon writer called
 * directly.
 */
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>

#include "extractor/icon_files.h"
#include "extractor/profile_file.h"
#include "platform/byte_reader.h"
#include "platform/standard_colours.h"
#include "skimlet_fixture.h"
#include "support/tools.h"

using namespace skimlet;
using namespace skimlet::test;
using glyph::test::ReadBytes;

namespace {

// A 256-colour icon: four quadrants of colours near four standard ones, a bottom row of
// two more (the first ends at an odd column, inside a byte of the saved pixels), and its top
// four rows transparent.
const std::vector<std::uint32_t> kPalette = [] {
    // Entries are 0xRRGGBB. Most of those in use lie a little off a standard colour, so the icon
    // writer has to look for the nearest, while the bitmap must keep the exact value.
    std::vector<std::uint32_t> p(256, 0);
    p[1] = 0xFA0A05;  // near red
    p[2] = 0x0000FF;  // blue
    p[3] = 0x787F7D;  // near dark grey
    p[4] = 0xC8BEB9;  // near light grey
    p[5] = 0x10F010;  // near green
    p[6] = 0xFFFFF0;  // near white
    return p;
}();

// Row 0 is the top. Above the last row the index is 1, plus 1 in the right half, plus 2 in the
// lower half: (20, 20) gives 4. In the last row columns 8 and 9 share a saved byte but differ in
// colour, 5 and 4, which map to 10 and 7, so that byte must be 0xA7.
int PaletteIndex(int x, int y) {
    if (y == 31) return x <= 8 ? 5 : x >= 24 ? 6 : 4;
    return 1 + (x >= 16 ? 1 : 0) + (y >= 16 ? 2 : 0);
}
// True means transparent. It serves both as the source icon's mask and in the expected result.
bool TopRows(int, int y) { return y < 4; }

// The standard colour each of those maps to.
int ExpectedIndex8(int x, int y) {
    // Indexed by palette entry: entry 3, 0x787F7D, goes to standard colour 8 and entry 4,
    // 0xC8BEB9, to 7. Entry 0 is not used by any pixel.
    static const int kNearest[] = {0, 9, 12, 8, 7, 10, 15};
    return kNearest[PaletteIndex(x, y)];
}

std::vector<std::uint8_t> Colour256Icon() {
    return IconImage(
        8, kPalette, [](int x, int y) { return std::uint32_t(PaletteIndex(x, y)); }, TopRows);
}

// A 32-bit icon with alpha: opaque blue, mostly opaque yellow, then half and fully clear.
std::uint32_t AlphaPixel(int x, int) {
    // Pixels are 0xAARRGGBB, with alpha 255, 200, 100 and 0 in the four bands of eight columns.
    if (x < 8) return 0xFF0A0AFA;
    if (x < 16) return 0xC8FAFA05;
    if (x < 24) return 0x6400FF00;
    return 0x00FFFF00;
}
// The mask marks no pixel as transparent, so the shape of the saved icon can come only from the
// alpha values.
std::vector<std::uint8_t> AlphaIcon() {
    return IconImage(32, {}, AlphaPixel, [](int, int) { return false; });
}
// Alpha 200 counts as opaque and 100 as transparent, so the writer's cut has to lie between them.
int ExpectedIndex32(int x, int) { return x < 8 ? 12 : x < 16 ? 11 : -1; }  // -1: transparent

class IconSaving : public SkimletTest {
  public:
    // The settings and source files are written before Start, so they are there when the form
    // comes up. If an ASSERT fails in here, GoogleTest does not run the test body. The filter for
    // all files lets ClickFile reach the icons and the library alike.
    void SetUp() override {
        SkimletTest::SetUp();
        ASSERT_TRUE(TProfileFile(SettingsPath()).WriteInteger("Startup", "Opened", 1));
        ASSERT_TRUE(WriteFile("colours.ico", IcoFile({{Colour256Icon(), 32, 32, 8}})));
        ASSERT_TRUE(WriteFile("alpha.ico", IcoFile({{AlphaIcon(), 32, 32, 32}})));
        ASSERT_TRUE(CopyFixture("pe/noicons.dll", "none.dll"));
        Start();
        ChooseFilter("All files (*)");
    }

    // Saves the first icon of a file with the button, to the answer given.
    std::vector<std::uint8_t> Save(const QString& source, QPushButton* button, const QString& out) {
        // The answer has to be queued before the click, because the click runs the whole save,
        // dialog included, before it returns. When nothing was written the result is empty, which
        // the failure tests rely on.
        ClickFile(source);
        dialogs.files.push_back(Out(out));
        QTest::mouseClick(button, Qt::LeftButton);
        return ReadBytes(Out(out));
    }

    // The file decoded by PIL as rows of RGBA, or empty when PIL is missing.
    std::vector<std::uint32_t> PilPixels(const QString& path, const char* mode) {
        // An empty result has two causes: without PIL it comes silently, but when PIL is there and
        // cannot read the file, the failure is recorded below first.
        const QString python = glyph::test::PythonWithPil();
        if (python.isEmpty()) return {};
        // Every pixel as eight hex digits of red, green, blue and alpha.
        const QString script = QStringLiteral(
            "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
            "assert im.size == (32, 32), im.size\nim = im.convert(sys.argv[2])\n"
            "px = [p if len(p) == 4 else p + (255,) for p in im.getdata()]\n"
            "sys.stdout.write(' '.join('%02x%02x%02x%02x' % p for p in px))\n");
        const auto out = glyph::test::ToolOutput(python, {"-c", script, path, QLatin1String(mode)});
        EXPECT_TRUE(out.has_value()) << "PIL could not read " << path.toStdString();
        std::vector<std::uint32_t> pixels;
        if (!out) return pixels;
        // Each word reads as 0xRRGGBBAA, so red 'ff0000ff' becomes 0xFF0000FF and a shift by 8
        // leaves the plain colour. The script gives pixels without alpha an alpha of 255, so this
        // holds for mode RGB too.
        for (const QByteArray& word : out->split(' ')) pixels.push_back(word.toUInt(nullptr, 16));
        return pixels;
    }
};

// Offsets of the saved icon file.
constexpr std::size_t kColourBits = 126;
// The colour bits follow 6 + 16 bytes of directory, a 40-byte header and 16 palette entries of 4
// bytes, 126 in all. Their 32 rows of 16 bytes take 512, so the mask starts at 638, and its 32
// rows of 4 bytes end the file at 766.
constexpr std::size_t kMaskBits = 126 + 512;

// Rows are stored bottom first and the left pixel of a pair is in the high half. Pixel (9, 31) is
// in the first stored row, in the low half of byte 126 + 4 = 130.
int Nibble(const std::vector<std::uint8_t>& file, int x, int y) {
    const std::uint8_t b = file[kColourBits + static_cast<std::size_t>(31 - y) * 16 + x / 2];
    return x % 2 == 0 ? b >> 4 : b & 15;
}
// The highest bit is the leftmost pixel, and a set bit means transparent. Pixel (10, 0) is in the
// last stored row, at byte 638 + 31 * 4 + 1 = 763, bit 5.
bool MaskBit(const std::vector<std::uint8_t>& file, int x, int y) {
    const std::uint8_t b = file[kMaskBits + static_cast<std::size_t>(31 - y) * 4 + x / 8];
    return (b >> (7 - x % 8)) & 1;
}

void ExpectIconLayout(const std::vector<std::uint8_t>& file) {
    // The size is checked first, so that the reads below stay inside the file.
    ASSERT_EQ(file.size(), 766u);
    const platform::ByteReader r(file);
    EXPECT_EQ(*r.u16(0), 0);
    EXPECT_EQ(*r.u16(2), 1);
    EXPECT_EQ(*r.u16(4), 1);
    EXPECT_EQ(*r.u8(6), 32);
    EXPECT_EQ(*r.u8(7), 32);
    EXPECT_EQ(*r.u8(8), 4);
    EXPECT_EQ(*r.u8(9), 0);
    // The directory entry leaves planes and bit count at zero; the depth of 4 is given in the
    // bitmap header, at offset 36.
    EXPECT_EQ(*r.u16(10), 0);
    EXPECT_EQ(*r.u16(12), 0);
    // Header 40, palette 64, colour bits 512 and mask 128 make 744; the 22 bytes of directory
    // ahead of them bring the file to 766.
    EXPECT_EQ(*r.u32(14), 744u);
    EXPECT_EQ(*r.u32(18), 22u);
    // The bitmap information header.
    EXPECT_EQ(*r.u32(22), 40u);
    EXPECT_EQ(*r.i32(26), 32);
    // The height is twice 32, since an icon's header counts the mask rows along with the colour
    // rows.
    EXPECT_EQ(*r.i32(30), 64);
    EXPECT_EQ(*r.u16(34), 1);
    EXPECT_EQ(*r.u16(36), 4);
    EXPECT_EQ(*r.u32(38), 0u);
    // Only the colour bits are counted here, without the 128 bytes of mask.
    EXPECT_EQ(*r.u32(42), 512u);
    for (int off = 46; off < 62; off += 4) EXPECT_EQ(*r.u32(off), 0u) << off;
    // The 16 standard colours, blue, green, red, 0.
    for (int i = 0; i < 16; ++i) {
        const platform::RgbColour c = platform::kStandardColours[static_cast<std::size_t>(i)];
        EXPECT_EQ(*r.u32(62 + 4 * i), std::uint32_t(c.b) | c.g << 8 | c.r << 16) << i;
    }
}

// The function passed in returns a standard colour index, or a negative number for a transparent
// pixel. Such a pixel must have index 0 as well as its mask bit, because classic icon drawing
// combines the colour bits with the background by XOR.
template <typename Expected>
void ExpectIconPixels(const std::vector<std::uint8_t>& file, Expected expected) {
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int index = expected(x, y);
            EXPECT_EQ(MaskBit(file, x, y), index < 0) << x << "," << y;
            EXPECT_EQ(Nibble(file, x, y), index < 0 ? 0 : index) << x << "," << y;
        }
    }
}

// What an independent decoder makes of the file: the standard colour of each opaque pixel.
template <typename Expected>
void ExpectDecodedIcon(const std::vector<std::uint32_t>& rgba, Expected expected) {
    // The skip marks the whole test as skipped, so the tests call this helper last, after their
    // own checks have run.
    if (rgba.empty()) GTEST_SKIP() << "no PIL";
    ASSERT_EQ(rgba.size(), 32u * 32u);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int index = expected(x, y);
            const std::uint32_t px = rgba[static_cast<std::size_t>(y * 32 + x)];
            if (index < 0) {
                // Only alpha is compared, as a decoder may give a fully transparent pixel a colour
                // of its own.
                EXPECT_EQ(px & 0xFF, 0u) << x << "," << y << " transparent";
                continue;
            }
            const platform::RgbColour c =
                platform::kStandardColours[static_cast<std::size_t>(index)];
            EXPECT_EQ(px, std::uint32_t(c.r) << 24 | c.g << 16 | c.b << 8 | 0xFF) << x << "," << y;
        }
    }
}

TEST_F(IconSaving, A256ColourIconBecomesA766ByteSixteenColourIcon) {
    const auto file = Save("colours.ico", form->saveIconButton, "out.ico");
    ExpectIconLayout(file);
    const auto expected = [](int x, int y) { return TopRows(x, y) ? -1 : ExpectedIndex8(x, y); };
    ExpectIconPixels(file, expected);
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].title, "Save Icon");
    EXPECT_EQ(dialogs.requests[0].filters, QStringList({"Icons (*.ico)", "All Files (*.*)"}));
    EXPECT_EQ(dialogs.requests[0].defaultSuffix, "ico");
    EXPECT_EQ(dialogs.requests[0].startPath, FilesDir()) << "the folder being browsed";
    EXPECT_TRUE(dialogs.messages.empty());
    ExpectDecodedIcon(PilPixels(Out("out.ico"), "RGBA"), expected);
}

TEST_F(IconSaving, A32BitIconKeepsItsShapeAsTheMask) {
    const auto file = Save("alpha.ico", form->saveIconButton, "alpha-out.ico");
    ExpectIconLayout(file);
    ExpectIconPixels(file, ExpectedIndex32);
    ExpectDecodedIcon(PilPixels(Out("alpha-out.ico"), "RGBA"), ExpectedIndex32);
}

TEST_F(IconSaving, IcotoolReadsTheSavedIcon) {
    if (!glyph::test::HaveTool("icotool")) GTEST_SKIP() << "no icotool";
    Save("colours.ico", form->saveIconButton, "out.ico");
    const auto listing = glyph::test::ToolOutput("icotool", {"-l", Out("out.ico")});
    ASSERT_TRUE(listing.has_value());
    EXPECT_TRUE(listing->contains("--width=32 --height=32")) << listing->constData();
    // Here icotool decodes the icon and PIL reads only the resulting PNG, so the check does not
    // rest on PIL's own icon reader.
    ASSERT_EQ(glyph::test::RunTool("icotool", {"-x", "-o", Out("x.png"), Out("out.ico")}).exitCode,
              0);
    ExpectDecodedIcon(PilPixels(Out("x.png"), "RGBA"),
                      [](int x, int y) { return TopRows(x, y) ? -1 : ExpectedIndex8(x, y); });
}

void ExpectBitmapLayout(const std::vector<std::uint8_t>& file) {
    // A row is 32 * 3 = 96 bytes, already a multiple of four and so without padding. The 32 rows
    // take 3072 bytes after 54 of headers, 3126 in all.
    ASSERT_EQ(file.size(), 3126u);
    const platform::ByteReader r(file);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(*r.u32(2), 3126u);
    EXPECT_EQ(*r.u32(6), 0u);
    EXPECT_EQ(*r.u32(10), 54u);
    EXPECT_EQ(*r.u32(14), 40u);
    EXPECT_EQ(*r.i32(18), 32);
    EXPECT_EQ(*r.i32(22), 32);
    EXPECT_EQ(*r.u16(26), 1);
    EXPECT_EQ(*r.u16(28), 24);
    EXPECT_EQ(*r.u32(30), 0u);
    EXPECT_EQ(*r.u32(34), 3072u);
    for (int off = 38; off < 54; off += 4) EXPECT_EQ(*r.u32(off), 0u) << off;
}

// The pixel of the bitmap file at x, y as 0xRRGGBB.
std::uint32_t BitmapPixel(const std::vector<std::uint8_t>& file, int x, int y) {
    // Rows run from the bottom up, and each pixel is blue, green, red: (1, 30) starts at 54 + 96 +
    // 3 = 153.
    const std::size_t at = 54 + static_cast<std::size_t>(31 - y) * 96 + 3 * x;
    return std::uint32_t(file[at + 2]) << 16 | file[at + 1] << 8 | file[at];
}

// Mixes each channel by alpha, where adding 127 before the division rounds to the nearest value.
// For 0x6400FF00 over white, alpha is 100, so red and blue become 255 * 155 / 255 = 155, green
// stays 255, and the result is 0x9BFF9B.
std::uint32_t Blend(std::uint32_t argb, std::uint32_t background) {
    const std::uint32_t a = argb >> 24;
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const std::uint32_t f = (argb >> shift) & 0xFF;
        const std::uint32_t b = (background >> shift) & 0xFF;
        out |= ((f * a + b * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

// Allows a difference of one step in each channel, since blending code may round differently from
// Blend.
bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {16, 8, 0}) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1) return false;
    }
    return true;
}

TEST_F(IconSaving, BitmapsAreTheIconOverTheBackground) {
    for (const std::uint32_t background : {0xFFFFFFu, 0xFF0000u}) {
        SCOPED_TRACE(background);
        // White is the background the form starts with, so only the second round has to choose
        // one. The colour is queued before the button is clicked, and the first tab is brought
        // back before the next save.
        if (background != 0xFFFFFF) {
            dialogs.colours.push_back(QColor::fromRgb(background));
            TabControl1Click(1);
            QTest::mouseClick(form->backgroundColourButton, Qt::LeftButton);
            TabControl1Click(0);
        }
        const QString name = QStringLiteral("over-%1.bmp").arg(background, 6, 16, QLatin1Char('0'));
        const auto file = Save("colours.ico", form->saveBitmapButton, name);
        ExpectBitmapLayout(file);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Unlike the icon, a 24-bit bitmap keeps the source's own colours, so the
                // comparison is exact and not with the nearest standard colour.
                const std::uint32_t want =
                    TopRows(x, y) ? background : kPalette[PaletteIndex(x, y)];
                EXPECT_EQ(BitmapPixel(file, x, y), want) << x << "," << y;
            }
        }
        const auto decoded = PilPixels(Out(name), "RGB");
        if (!decoded.empty()) {
            // The first pixel is in the transparent top rows and shows the background; the last is
            // the bottom right corner, palette entry 6. The shift drops the alpha byte.
            EXPECT_EQ(decoded[0] >> 8, background) << "PIL sees the background";
            EXPECT_EQ(decoded[31 * 32 + 31] >> 8, kPalette[6]);
        }

        // Alpha blends over the background.
        const QString alphaName = QStringLiteral("alpha-") + name;
        const auto blended = Save("alpha.ico", form->saveBitmapButton, alphaName);
        ExpectBitmapLayout(blended);
        // One row is enough, as AlphaPixel does not depend on y.
        for (int x = 0; x < 32; ++x) {
            EXPECT_TRUE(Near(BitmapPixel(blended, x, 5), Blend(AlphaPixel(x, 5), background)))
                << x << ": " << std::hex << BitmapPixel(blended, x, 5);
        }
        // Fully clear pixels must match the background exactly, whatever colour they carry; here
        // that is yellow.
        EXPECT_EQ(BitmapPixel(blended, 30, 5), background);
    }
    EXPECT_EQ(dialogs.requests.back().title, "Save Bitmap");
    EXPECT_EQ(dialogs.requests.back().filters, QStringList({"Bitmaps (*.bmp)", "All Files (*.*)"}));
    EXPECT_EQ(dialogs.requests.back().defaultSuffix, "bmp");
    // This last request was the one answered with alpha-over-ff0000.bmp, so the name chosen before
    // it is the one from the save ahead of it.
    EXPECT_EQ(dialogs.requests.back().startPath, Out("over-ff0000.bmp")) << "the name chosen last";
}

TEST_F(IconSaving, AFileWithoutIconsSavesNoIconButAPlainBitmap) {
    EXPECT_TRUE(Save("none.dll", form->saveIconButton, "none.ico").empty());
    EXPECT_FALSE(QFile::exists(Out("none.ico")));
    EXPECT_EQ(dialogs.messages, std::vector<QString>({"Icon image is not valid"}));

    // The same file can still be saved as a bitmap: with no icon to draw, each pixel is the white
    // background.
    const auto file = Save("none.dll", form->saveBitmapButton, "none.bmp");
    ExpectBitmapLayout(file);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) EXPECT_EQ(BitmapPixel(file, x, y), 0xFFFFFFu);
}

TEST_F(IconSaving, CancellingWritesNothing) {
    ClickFile("colours.ico");
    ASSERT_TRUE(glyph::test::WriteBytes(Out("keep.ico"), std::vector<std::uint8_t>{1, 2, 3}));
    QTest::mouseClick(form->saveIconButton, Qt::LeftButton);  // no answer: cancelled
    QTest::mouseClick(form->saveBitmapButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.requests.size(), 2u);
    EXPECT_TRUE(dialogs.messages.empty());
    // The listing covers just this folder, and the source icons are not directly in it, so any
    // file written by mistake would show up beside keep.ico.
    EXPECT_EQ(QDir(m_dir.path()).entryList({"*.ico", "*.bmp"}, QDir::Files),
              QStringList({"keep.ico"}));
    EXPECT_EQ(ReadBytes(Out("keep.ico")), std::vector<std::uint8_t>({1, 2, 3}));
}

TEST_F(IconSaving, AFailedWriteSaysSoAndLeavesNothing) {
    const auto file = Save("colours.ico", form->saveIconButton, "no-such-folder/out.ico");
    EXPECT_TRUE(file.empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].startsWith("Cannot create file"))
        << dialogs.messages[0].toStdString();
    // The missing folder must not be created on the way either.
    EXPECT_FALSE(QFile::exists(Out("no-such-folder")));
}

TEST_F(IconSaving, ReplacingAFileWritesItWhole) {
    ASSERT_TRUE(glyph::test::WriteBytes(Out("old.ico"), std::vector<std::uint8_t>(5000, 0xAB)));
    const auto file = Save("colours.ico", form->saveIconButton, "old.ico");
    EXPECT_EQ(file.size(), 766u) << "no tail of the longer old file";
}

// The real save dialog: its title and filters, and the extension added to a typed name.
TEST_F(IconSaving, TheSaveDialogAddsTheExtension) {
    TFormDialogs real;
    for (const auto& [title, suffix] :
         {std::pair{"Save Icon", "ico"}, std::pair{"Save Bitmap", "bmp"}}) {
        QString seenTitle;
        QStringList seenFilters;
        // The timer is set before SaveFileName because that call blocks in the dialog's own event
        // loop, and it is there that the timer fires. The dialog is then the active modal widget,
        // and the variables captured by reference are still alive.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seenTitle = dialog->windowTitle();
            seenFilters = dialog->nameFilters();
            // The typed name has no extension, so the one in the result must come from the suffix.
            // QFileDialog declares accept as protected, hence the call by name that follows.
            dialog->selectFile("typed");
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const QString chosen = real.SaveFileName(
            form.get(), {title, {"Icons (*.ico)", "All Files (*.*)"}, suffix, m_dir.path()});
        EXPECT_EQ(seenTitle, title);
        EXPECT_EQ(seenFilters, QStringList({"Icons (*.ico)", "All Files (*.*)"}));
        EXPECT_EQ(chosen, Out(QStringLiteral("typed.") + suffix));
    }
}

TEST(IconFiles, TheWritersRefuseWhatTheyCannotWrite) {
    EXPECT_TRUE(IconFileBytes(QImage()).empty());
    // The directory entry has a single byte for each side, so a width of 300 cannot be stored.
    EXPECT_TRUE(IconFileBytes(QImage(300, 20, QImage::Format_ARGB32)).empty());
    QImage wide(48, 48, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    const auto file = IconFileBytes(wide);
    // At 48 pixels a colour row is 24 bytes, already whole words, while a mask row of 6 bytes is
    // padded to 8. The sum is 22 + 40 + 64 + 1152 + 384 = 1662.
    EXPECT_EQ(file.size(), 22u + 40 + 64 + 24 * 48 + 8 * 48) << "rows padded to whole words";
}

}  // namespace
