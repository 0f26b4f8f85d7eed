/*
 * Feeds icon and bitmap files, built in memory and written to a temporary directory, to the
 * readers and checks the image block or the message that comes back. Good files must give the
 * expected bytes and leave the message list empty, while bad ones must give no block and exactly
 * one message. ReadIconImage is tested as the entry that picks a reader from the path, the two
 * format readers mostly by direct calls. The message recorder is shared within a test, so loops
 * over bad files clear it before each case.
 */
#include "core/icon_readers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <random>

#include "platform/icon_image.h"
#include "support/bmp_builder.h"
#include "support/file_test.h"
#include "support/ico_builder.h"
#include "support/recording_messages.h"
#include "support/test_files.h"
#include "support/tools.h"

namespace glyph {
namespace {

using test::BitmapDib;
using test::BmpFile;
using test::BuildDib;
using test::Bytes;
using test::FilledDib;
using test::IcoFile;

class Readers : public test::FileTest {
  protected:
    // A failed read becomes an empty vector, so comparing it with a real image fails instead of
    // dereferencing nothing.
    static Bytes bytesOf(const std::optional<ImageBlock>& block) {
        if (!block) return {};
        return Bytes(block->bits.get(), block->bits.get() + block->size);
    }
    test::RecordingMessages m_messages;
};

struct ChoiceCase {
    const char* name;
    std::vector<test::IcoEntry> entries;
    std::size_t winner;  // position of the entry that must be chosen
};

// A 32x32 image of 16 colours wins wherever it stands, and a 32x32 one of 2 colours still beats
// 16x16 with 16. Images of 256 colours do not compete: when the file holds nothing else, entry 0
// is taken. Ties go to the earlier entry.
TEST_F(Readers, IconFileChoosesTheFirstOfTheHighestColourCount) {
    // The last argument of FilledDib differs between the entries of a case, so the bytes returned
    // tell which entry was chosen.
    const std::vector<ChoiceCase> cases = {
        {"32x32x16 first",
         {FilledDib(32, 32, 4, 1), FilledDib(16, 16, 4, 2), FilledDib(32, 32, 8, 3)},
         0},
        {"32x32x16 middle",
         {FilledDib(16, 16, 4, 2), FilledDib(32, 32, 4, 1), FilledDib(32, 32, 8, 3)},
         1},
        {"32x32x16 last",
         {FilledDib(32, 32, 8, 3), FilledDib(16, 16, 4, 2), FilledDib(32, 32, 4, 1)},
         2},
        {"16x16x16 loses to 32x32x2", {FilledDib(16, 16, 4, 2), FilledDib(32, 32, 1, 4)}, 1},
        {"equal entries keep the first", {FilledDib(32, 32, 4, 5), FilledDib(32, 32, 4, 6)}, 0},
        {"only 256 colours gives the first", {FilledDib(32, 32, 8, 7), FilledDib(48, 48, 8, 8)}, 0},
        {"more than four entries",
         {FilledDib(32, 32, 8, 1), FilledDib(16, 16, 8, 2), FilledDib(24, 24, 8, 3),
          FilledDib(48, 48, 8, 4), FilledDib(32, 32, 1, 9), FilledDib(32, 32, 4, 10)},
         5},
    };
    for (const auto& c : cases) {
        const QString path = write(QStringLiteral("choice.ico"), IcoFile(c.entries));
        const auto block = ReadIconFile(m_messages, path.toStdString());
        ASSERT_TRUE(block) << c.name;
        EXPECT_EQ(bytesOf(block), c.entries[c.winner].image) << c.name;
    }
    EXPECT_TRUE(m_messages.entries.empty());
}

// The image is 67,624 bytes, more than a 16-bit length can hold, so a size cut to 16 bits would
// lose most of it.
TEST_F(Readers, IconImageOfSixtyFourKilobytesAndMoreIsReadWhole) {
    const Bytes image = BuildDib(FilledDib(128, 128, 32));  // 40 + 65536 + 2048
    ASSERT_GT(image.size(), 65536u);
    const QString path = write(QStringLiteral("big.ico"), IcoFile({{128, 128, 0, 32, image}}));
    EXPECT_EQ(bytesOf(ReadIconFile(m_messages, path.toStdString())), image);
}

TEST_F(Readers, BadIconFilesAreNotValidIconFiles) {
    Bytes good = IcoFile({FilledDib(32, 32, 4)});
    Bytes outside = good;
    // The directory takes 6 bytes and its entry 16, with the image offset at 12 in the entry. The
    // file is 22 + 744 = 766 bytes, so offset 756 leaves 10 bytes for an image of 744.
    platform::SetU32(outside, 6 + 12, static_cast<std::uint32_t>(good.size()) - 10);  // offset
    Bytes tooLong = good;
    // Added to the offset 22 in 32 bits, this size wraps round to 6 and would seem to lie inside
    // the file. The range check must not overflow.
    platform::SetU32(tooLong, 6 + 8, 0xFFFFFFF0u);  // bytes in image
    Bytes notAnImage = good;
    // The image starts at 6 + 16 = 22, and its first four bytes tell a bitmap header from a PNG
    // signature.
    platform::SetU32(notAnImage, 6 + 16, 0x12345678u);  // neither a DIB header nor a PNG
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"cursor type", IcoFile({FilledDib(32, 32, 4)}, 2)},
        {"no entries", IcoFile({})},
        {"shorter than its header", Bytes{0, 0, 1}},
        {"empty", Bytes{}},
        {"directory cut short", Bytes(good.begin(), good.begin() + 12)},
        {"image outside the file", outside},
        {"image size beyond the file", tooLong},
        {"image neither a bitmap nor a PNG", notAnImage},
    };
    for (const auto& [name, bytes] : cases) {
        // Without this the count of one message below would hold for the first case only.
        m_messages.clear();
        const QString path = write(QStringLiteral("bad.ico"), bytes);
        EXPECT_FALSE(ReadIconFile(m_messages, path.toStdString())) << name;
        ASSERT_EQ(m_messages.entries.size(), 1u) << name;
        EXPECT_EQ(m_messages.entries[0].second,
                  QStringLiteral("File %1 is not a vaild icon file.").arg(path).toStdString())
            << name;
    }
}

TEST_F(Readers, BitmapBecomesAnOpaqueIconImage) {
    struct Case {
        int bits;
        std::size_t fileSize, imageSize;
    };
    // The image drops the 14-byte file header and gains a 128-byte mask: 630 - 14 + 128 = 744 for
    // 16 colours, 190 - 14 + 128 = 304 for two.
    for (const Case c : {Case{4, 630, 744}, Case{1, 190, 304}}) {
        const Bytes file = BmpFile(BitmapDib(32, 32, c.bits));
        ASSERT_EQ(file.size(), c.fileSize);
        const auto block =
            ReadBitmapFile(m_messages, write(QStringLiteral("b.bmp"), file).toStdString());
        ASSERT_TRUE(block);
        const Bytes image = bytesOf(block);
        ASSERT_EQ(image.size(), c.imageSize);
        const platform::ByteReader r(image);
        EXPECT_EQ(*r.u32(0), 40u);
        // An icon image stores twice its height, since the colour rows and the mask rows are
        // counted together.
        EXPECT_EQ(*r.i32(8), 64);  // both bitmaps
        // Header (height aside), colour table and pixels as in the file; an all-zero mask.
        EXPECT_TRUE(std::equal(image.begin() + 12, image.begin() + (c.fileSize - 14),
                               file.begin() + 14 + 12));
        // The mask has 32 rows of 4 bytes. A zero bit means the pixel is drawn, so a mask of zeros
        // makes the whole picture opaque.
        EXPECT_TRUE(std::all_of(image.end() - 128, image.end(), [](auto b) { return b == 0; }));
    }
    EXPECT_TRUE(m_messages.entries.empty());
}

TEST_F(Readers, BitmapTakesPixelsFromThePixelDataOffset) {
    // The pixels are all 0x77 and the gap below is 0xEE, so a reader that ignores the offset
    // brings 0xEE into the image.
    Bytes file = BmpFile(BitmapDib(32, 32, 1, 0x77));
    // Eight spare bytes between the colour table and the pixels, announced by the header.
    file.insert(file.begin() + 62, 8, 0xEE);
    // The size field follows the longer file, so the gap is the only unusual thing about it.
    platform::SetU32(file, 2, static_cast<std::uint32_t>(file.size()));
    // The pixels stood at 14 + 40 + 8 = 62, and the 8 spare bytes move them to 70.
    platform::SetU32(file, 10, 70);
    const Bytes image =
        bytesOf(ReadBitmapFile(m_messages, write(QStringLiteral("gap.bmp"), file).toStdString()));
    ASSERT_EQ(image.size(), 304u);
    // In the image the pixels begin after the 40-byte header and 8 bytes of colour table, and run
    // for 32 rows of 4 bytes: 48 to 176.
    EXPECT_TRUE(
        std::all_of(image.begin() + 48, image.begin() + 176, [](auto b) { return b == 0x77; }));
}

// A bitmap whose info header is 108 or 124 bytes (ImageMagick's and most tools' output):
// the same record as from the 40-byte header, its pixels found by the pixel-data offset.
TEST_F(Readers, BitmapsWithLongerInfoHeadersGiveTheSameRecord) {
    for (int bits : {1, 4}) {
        const Bytes header40 = BmpFile(BitmapDib(32, 32, bits, 0x6B));
        // The record read from the 40-byte header is the reference for both longer forms.
        const Bytes want = bytesOf(ReadBitmapFile(
            m_messages, write(QStringLiteral("header40.bmp"), header40).toStdString()));
        // Two failed reads would compare equal as empty vectors, so the reference must hold
        // something.
        ASSERT_FALSE(want.empty());
        for (std::uint32_t infoSize : {108u, 124u}) {
            Bytes file = header40;
            // The extra header bytes go in at 14 + 40 = 54, ahead of the colour table. With 108
            // that is 68 bytes of 0xC3, which would show in the table if the reader took it from
            // the old place.
            file.insert(file.begin() + 54, infoSize - 40, 0xC3);  // colour space and the rest
            platform::SetU32(file, 14, infoSize);
            platform::SetU32(file, 2, static_cast<std::uint32_t>(file.size()));
            // The colour table has 4 bytes for each of its 2 or 16 colours. With 4 bits and a
            // 108-byte header the pixels start at 14 + 108 + 64 = 186.
            platform::SetU32(file, 10, 14 + infoSize + 4 * (1u << bits));
            const Bytes image = bytesOf(
                ReadBitmapFile(m_messages, write(QStringLiteral("long.bmp"), file).toStdString()));
            EXPECT_EQ(image, want) << bits << " bits, " << infoSize;
        }
    }
    EXPECT_TRUE(m_messages.entries.empty());

    // ImageMagick's own 16-colour bitmap, where it is installed.
    const QString convert = test::FindTool("convert");
    // The built files above have been checked by now, so without the tool the test ends here and
    // still counts as passed.
    if (convert.isEmpty()) return;
    const QString made = m_dir.filePath("magick.bmp");
    ASSERT_EQ(test::RunTool(convert, {"-size", "32x32", "gradient:red-blue", "-colors", "16",
                                      "-type", "Palette", "BMP:" + made})
                  .exitCode,
              0);
    const Bytes file = test::ReadBytes(made);
    ASSERT_GE(file.size(), 18u);
    // Makes sure the tool's file really has the longer header; with a 40-byte one the rest would
    // prove nothing new.
    EXPECT_GT(platform::ByteReader(file).u32(14).value_or(0), 40u);  // a longer header
    const Bytes image = bytesOf(ReadBitmapFile(m_messages, made.toStdString()));
    ASSERT_EQ(image.size(), 744u) << m_messages.entries.size();
    EXPECT_EQ(platform::ByteReader(image).u32(0), 40u);
    // Our decoder shows ImageMagick's pixels as Qt reads them from its file.
    const QImage expected = QImage(made).convertToFormat(QImage::Format_ARGB32);
    const platform::PixelBuffer decoded = platform::DecodeIconImage(image);
    ASSERT_EQ(decoded.width(), 32);
    // Whole 32-bit pixels are compared, so alpha must agree as well as colour. This also covers
    // the row order, because a bitmap stores its rows from the bottom up.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(decoded.row(y)[x], expected.pixel(x, y)) << x << "," << y;
}

// Message 130 answers a colour depth that is not taken, 131 a size other than 32x32, and 129 a
// file that is not a sound bitmap. The 64x64 case with 256 colours breaks both the size and the
// depth rule and must give 131, so size goes before depth.
TEST_F(Readers, BadBitmapsGiveTheirMessages) {
    // The bytes come in by value, so each case changes its own copy and the good file stays as it
    // is.
    auto with = [](Bytes b, std::size_t off, std::uint32_t v) {
        platform::SetU32(b, off, v);
        return b;
    };
    const Bytes good = BmpFile(BitmapDib(32, 32, 4));
    Bytes notBm = good;
    notBm[0] = 'X';
    Bytes planar = good;
    platform::SetU16(planar, 28, 2);  // two bits per pixel
    // Offsets count from the start of the file. The value written at 26 covers two 16-bit fields:
    // 0x00040002 is 2 planes and 4 bits. The good file is 630 bytes, so a size of 631 is one too
    // many, and pixels at 200 would end at 200 + 512 = 712.
    const std::vector<std::tuple<const char*, Bytes, int>> cases = {
        {"8-bit", BmpFile(BitmapDib(32, 32, 8)), 130},
        {"24-bit", BmpFile(BitmapDib(32, 32, 24)), 130},
        {"2-bit", planar, 130},
        {"16x16", BmpFile(BitmapDib(16, 16, 4)), 131},
        {"64x64 256 colours", BmpFile(BitmapDib(64, 64, 8)), 131},
        {"top-down", BmpFile(BitmapDib(32, -32, 4)), 131},
        {"not BM", notBm, 129},
        {"empty", Bytes{}, 129},
        {"size field below 54", with(good, 2, 40), 129},
        {"size field beyond the file", with(good, 2, 631), 129},
        {"info header not 40 bytes", with(good, 14, 12), 129},
        {"info header of 64 bytes", with(good, 14, 64), 129},
        {"two planes", with(good, 26, 0x00040002), 129},
        {"no planes", with(good, 26, 0x00040000), 129},
        {"17 colours used of 16", with(good, 46, 17), 129},
        {"compressed", with(good, 30, 2), 129},
        {"pixels beyond the file", with(good, 10, 200), 129},
        {"cut short with its size field", Bytes(good.begin(), good.begin() + 300), 129},
    };
    for (const auto& [name, bytes, id] : cases) {
        m_messages.clear();
        const QString path = write(QStringLiteral("bad.bmp"), bytes);
        EXPECT_FALSE(ReadBitmapFile(m_messages, path.toStdString())) << name;
        ASSERT_EQ(m_messages.ids(), std::vector<int>{id}) << name;
        // Only the path is looked for here, so the wording of the three messages may differ.
        EXPECT_TRUE(m_messages.entries[0].second.find(path.toStdString()) != std::string::npos)
            << name;
    }
}

TEST_F(Readers, ChoosesTheReaderByNameAnywhereInTheLowerCasedPath) {
    // One valid icon file serves all the names below, so only the name or the index decides the
    // result.
    const Bytes ico = IcoFile({FilledDib(32, 32, 4)});
    // A program in a folder whose name holds ".ico" is read as an icon file, and is not one.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("Old.Icons")));
    const QString app =
        write(QStringLiteral("Old.Icons/App.exe"), Bytes{'M', 'Z', 0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(ReadIconImage(m_messages, app.toStdString(), 0));
    // The message is the icon reader's, which shows that the folder name and not the extension
    // .exe chose it.
    EXPECT_EQ(m_messages.ids(), std::vector<int>{kMsgNotIconFile});

    m_messages.clear();
    EXPECT_TRUE(
        ReadIconImage(m_messages, write(QStringLiteral("UPPER.ICO"), ico).toStdString(), 0));
    // The file holds a single image, yet index 3 succeeds: for icon files the index does not
    // select an entry.
    EXPECT_TRUE(
        ReadIconImage(m_messages, write(QStringLiteral("x.ico.bak"), ico).toStdString(), 3));
    EXPECT_TRUE(ReadIconImage(
        m_messages, write(QStringLiteral("Pic.BMP"), BmpFile(BitmapDib(32, 32, 4))).toStdString(),
        0));
    EXPECT_TRUE(m_messages.entries.empty());

    // The file is valid and the name is known, so the negative index alone causes the refusal.
    EXPECT_FALSE(ReadIconImage(m_messages, write(QStringLiteral("a.ico"), ico).toStdString(), -1));
    EXPECT_EQ(m_messages.ids(), std::vector<int>{kMsgBadIconIndex});
    EXPECT_EQ(m_messages.entries[0].second, "An invalid icon index (<0) has been passed in.  (01)");
}

TEST_F(Readers, UnopenablePathsSayUnableToOpen) {
    // A name of 5,000 characters is longer than common file systems accept, so opening fails
    // before any content is read.
    const QString longName = m_dir.filePath(QString(5000, QChar('a')) + QStringLiteral(".ico"));
    const QString cases[] = {m_dir.filePath(QStringLiteral("missing.ico")),
                             m_dir.filePath(QStringLiteral("missing.bmp")),
                             m_dir.path() + "/sub.ico", longName};
    // This path exists but is a directory, and it must get the same message as a missing file. It
    // has to be made before the loop reaches it.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub.ico")));
    for (const QString& path : cases) {
        m_messages.clear();
        EXPECT_FALSE(ReadIconImage(m_messages, path.toStdString(), 0));
        ASSERT_EQ(m_messages.ids(), std::vector<int>{kMsgCannotOpen});
        EXPECT_EQ(m_messages.entries[0].second,
                  QStringLiteral("Unable to open file %1.").arg(path).toStdString());
    }
}

// Every truncation and a few thousand byte flips: a clean yes or no, never a crash or over-read,
// and never a block larger than the file.
TEST_F(Readers, SurviveTruncationAndCorruption) {
    const std::vector<std::pair<QString, Bytes>> fixtures = {
        {QStringLiteral("t.ico"),
         IcoFile({FilledDib(16, 16, 4), FilledDib(32, 32, 4), FilledDib(32, 32, 8)})},
        {QStringLiteral("t.bmp"), BmpFile(BitmapDib(32, 32, 4))},
        {QStringLiteral("u.bmp"), BmpFile(BitmapDib(32, 32, 1))},
    };
    // A fixed seed repeats the same damage in every run, so a failure can be reproduced.
    std::mt19937 rng(1234);
    for (const auto& [name, bytes] : fixtures) {
        const QString path = m_dir.filePath(name);
        auto check = [&](const Bytes& b) {
            ASSERT_TRUE(test::WriteBytes(path, b));
            // The message is not checked here, since damaged input may still be a readable file.
            const auto block = ReadIconImage(m_messages, path.toStdString(), 0);
            if (block) {
                // A bitmap's block may be longer than its file, because the reader adds 128 bytes
                // of mask and drops only 14 of header. The floor of 1024 serves the very short
                // files.
                EXPECT_LE(block->size, std::max<std::size_t>(b.size() + 128, 1024));
            }
        };
        // Lengths run from 0 to one byte short of the whole, so cuts fall inside every header
        // field.
        for (std::size_t n = 0; n < bytes.size(); ++n)
            check(Bytes(bytes.begin(), bytes.begin() + n));
        for (int i = 0; i < 1500; ++i) {
            Bytes b = bytes;
            const int flips = 1 + static_cast<int>(rng() % 4);
            // One to four bytes are overwritten with random values. A position may repeat or
            // receive the value it had, so some files can stay unchanged.
            for (int f = 0; f < flips; ++f) b[rng() % b.size()] = static_cast<std::uint8_t>(rng());
            check(b);
        }
    }
}

}  // namespace
}  // namespace glyph
