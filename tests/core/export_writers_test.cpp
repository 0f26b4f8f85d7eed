/*
 * Writes icon images out as .ico and .bmp files and checks them field by field, by reading them
 * back, and with icotool and PIL where those are installed. Pattern and the support builders make
 * the source images, each test writes into its fixture's temporary directory, and the recorder
 * shows which messages the writers raised. Failing writes run in a child process, so that its
 * limits do not reach the test itself. The expected sizes are sums of header, colour table, pixel
 * rows and, for icons, mask rows.
 */
#include "core/export_writers.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstring>

#include "core/icon_readers.h"
#include "platform/icon_image.h"
#include "support/decoded_image.h"
#include "support/dib_builder.h"
#include "support/recording_messages.h"
#include "support/writer_support.h"

namespace glyph {
namespace {

using test::BuildDib;
using test::ByteVector;
using test::Dib;
using test::ReadBytes;

// Reads a little-endian value. Through at(), a file that came out too short throws and fails the
// test instead of being read past its end.
std::uint16_t U16(const ByteVector& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}
std::uint32_t U32(const ByteVector& b, std::size_t at) {
    return U16(b, at) | (U16(b, at + 2) << 16);
}

// An icon with distinct palette colours, varied pixels and a mask with transparent areas.
ByteVector Pattern(int width, int height, int bits, std::uint32_t clrUsed = 0) {
    Dib d(width, height, bits);
    // Zero stands for a full table at palette depths: 4 bits give 16 entries, while 8 bits with
    // clrUsed 5 give just 5. Above 8 bits, zero means no table at all.
    d.clrUsed = clrUsed;
    // Deeper images may carry an optional table of clrUsed entries before their pixels.
    const std::uint32_t entries = bits <= 8 ? (clrUsed ? clrUsed : 1u << bits) : clrUsed;
    // The multiplier is odd, so the values stay different modulo 2^24 and no two entries share a
    // colour. A pixel written with the wrong index therefore shows up as a wrong colour.
    for (std::uint32_t i = 0; i < entries; ++i)
        d.palette.push_back((i * 0x3B1F17u + 0x102030u) & 0xFFFFFF);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // At x = 10, y = 4 this is 50, which becomes index 2 in a 16-entry table and 0 in a
            // 5-entry one. The modulo keeps short tables from being indexed past their end.
            const std::uint32_t v = static_cast<std::uint32_t>(x * 3 + y * 5);
            d.pixels.push_back(bits <= 8    ? v % entries
                               : bits == 32 ? (0xFF000000u | (v * 0x010203u & 0xFFFFFF))
                               : bits == 16 ? (v * 37) & 0x7FFF
                                            : (v * 0x030507u) & 0xFFFFFF);
            // Transparency comes in blocks 3 pixels wide and 2 high, one in four along a row: x =
            // 0 to 2 and 12 to 14 in the first two rows. The mask thus has edges inside its bytes,
            // which exposes a wrong bit order.
            d.transparent.push_back((x / 3 + y / 2) % 4 == 0);
        }
    }
    return BuildDib(d);
}

// Each test gets a fresh directory, removed along with the fixture, and a recorder of its own.
// Tests of successful writes end by checking that the recorder is still empty.
class ExportWriters : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    test::RecordingMessages m_messages;
};

TEST_F(ExportWriters, IconFileHeaderAndImageOfThe32x32Images) {
    struct Case {
        const char* name;
        ByteVector image;
        std::size_t written;  // S
        std::uint8_t colours;
        std::uint16_t bits;
    };
    ByteVector padded = test::BuildDib(test::FilledDib(32, 32, 4, 0x34, 0x0F));
    // The image proper is 40 + 64 + 512 + 128 = 744 bytes, and 752 is the next multiple of 16. The
    // writer has to work out the length from the header and drop the last 8 bytes.
    padded.resize(752, 0);  // as read back from a library
    const std::vector<Case> cases = {
        {"16 colours", test::BuildDib(test::FilledDib(32, 32, 4, 0x34, 0x0F)), 744, 16, 4},
        {"16 colours read back from a library", padded, 744, 16, 4},
        {"2 colours", test::BuildDib(test::FilledDib(32, 32, 1, 0x55, 0xF0)), 304, 2, 1},
        {"256 colours", test::BuildDib(test::FilledDib(32, 32, 8)), 40 + 1024 + 1024 + 128, 0, 8},
    };
    for (const auto& c : cases) {
        const QString file = path("one.ico");
        ASSERT_TRUE(WriteIconFile(m_messages, file.toStdString(), c.image)) << c.name;
        const ByteVector out = ReadBytes(file);
        ASSERT_EQ(out.size(), 22 + c.written) << c.name;
        // The 6-byte directory says type 1 and one image; then the entry gives width, height,
        // colour count, a reserved byte, planes and bit depth. The count is a single byte, so 256
        // colours are stored as 0. Size and offset follow, and 22 = 6 + 16 is where the image
        // starts.
        const ByteVector header = {
            0, 0, 1, 0, 1, 0, 32, 32, c.colours, 0, 1, 0, static_cast<std::uint8_t>(c.bits), 0};
        EXPECT_EQ(ByteVector(out.begin(), out.begin() + 14), header) << c.name;
        EXPECT_EQ(U32(out, 14), c.written) << c.name;
        EXPECT_EQ(U32(out, 18), 22u) << c.name;
        EXPECT_TRUE(std::equal(out.begin() + 22, out.end(), c.image.begin())) << c.name;
    }
    // All cases write the same file, so what remains is the last one, 40 + 1024 + 1024 + 128 =
    // 2216 bytes of image, with nothing appended to the earlier files.
    EXPECT_EQ(ReadBytes(path("one.ico")).size(), 22u + 2216u);
    EXPECT_TRUE(m_messages.entries.empty());
}

TEST_F(ExportWriters, IconFileOfOtherImagesWritesTheImageProper) {
    struct Case {
        const char* name;
        ByteVector image;
        std::size_t written;
        std::uint8_t width, height;
        std::uint16_t bits;
    };
    ByteVector trailing = Pattern(48, 48, 32);
    const std::size_t proper48 = trailing.size();
    trailing.resize(trailing.size() + 24, 0);
    ByteVector truncated = Pattern(32, 32, 4);
    // The header still describes 744 bytes. The entry must state the 500 that exist, or readers
    // would look for data beyond the end of the file.
    truncated.resize(500);
    const ByteVector png = test::MakePngImage(256, 256);
    ByteVector paddedPng = png;
    // This adds between 1 and 16 bytes. A size that is already a multiple of 16 gets a full 16, so
    // the case has padding to strip whatever the PNG encoder produced.
    paddedPng.resize(png.size() + 16 - png.size() % 16, 0);  // as read back from a library
    // 194 fits the entry's width byte but 313 does not fit the height byte. It has to become 0,
    // not the 57 that cutting it to its low byte would leave.
    const ByteVector tallPng = test::MakePngImage(194, 313);
    // Pixel and mask rows are rounded up to 4 bytes each. 24 pixels of 24 bits take 72 bytes and
    // their mask bits 4; 20 pixels of 8 bits take 20 bytes, and their 20 mask bits again 4.
    const std::vector<Case> cases = {
        {"16x16x16", Pattern(16, 16, 4), 40 + 64 + 128 + 64, 16, 16, 4},
        {"48x48 true colour with trailing bytes", trailing, proper48, 48, 48, 32},
        {"24x24x24", Pattern(24, 24, 24), 40 + 24 * 72 + 24 * 4, 24, 24, 24},
        {"20x20x8 with a 5-colour table", Pattern(20, 20, 8, 5), 40 + 20 + 20 * 20 + 20 * 4, 20, 20,
         8},
        {"32x32x32 with an optional 4-entry table", Pattern(32, 32, 32, 4),
         40 + 16 + 32 * 128 + 32 * 4, 32, 32, 32},
        {"truncated: never past the record", truncated, 500, 32, 32, 4},
        {"PNG whole, 256 as 0", png, png.size(), 0, 0, 32},
        {"PNG read back from a library: up to its IEND", paddedPng, png.size(), 0, 0, 32},
        {"PNG with a side past 255: that side 0", tallPng, tallPng.size(), 194, 0, 32},
    };
    for (const auto& c : cases) {
        const QString file = path("other.ico");
        ASSERT_TRUE(WriteIconFile(m_messages, file.toStdString(), c.image)) << c.name;
        const ByteVector out = ReadBytes(file);
        ASSERT_EQ(out.size(), 22 + c.written) << c.name;
        EXPECT_EQ(out[6], c.width) << c.name;
        EXPECT_EQ(out[7], c.height) << c.name;
        EXPECT_EQ(U16(out, 12), c.bits) << c.name;
        EXPECT_EQ(U32(out, 14), c.written) << c.name;
        EXPECT_TRUE(std::equal(out.begin() + 22, out.end(), c.image.begin())) << c.name;
    }
}

TEST_F(ExportWriters, BitmapOf32x32ImagesMergesTheMaskIntoTheLastColour) {
    struct Case {
        const char* name;
        int bits;
        std::size_t fileSize, pixelOffset;
        unsigned transparentIndex;
    };
    // A bitmap carries no mask: 14 + 40 + 64 + 512 = 630 bytes for 16 colours and 14 + 40 + 8 +
    // 128 = 190 for 2. The pixels start after the colour table, at 118 and 62.
    const Case cases[] = {{"16 colours", 4, 630, 118, 15}, {"2 colours", 1, 190, 62, 1}};
    for (const auto& c : cases) {
        const ByteVector image = Pattern(32, 32, c.bits);
        const QString file = path("icon.bmp");
        ASSERT_TRUE(WriteBitmapFile(m_messages, file.toStdString(), image)) << c.name;
        const ByteVector out = ReadBytes(file);
        ASSERT_EQ(out.size(), c.fileSize) << c.name;
        EXPECT_EQ(U16(out, 0), 0x4D42) << c.name;
        EXPECT_EQ(U32(out, 2), c.fileSize) << c.name;
        EXPECT_EQ(U32(out, 6), 0u) << c.name;
        EXPECT_EQ(U32(out, 10), c.pixelOffset) << c.name;
        // The header as the icon had it but for the height, biSizeImage included.
        ByteVector header(image.begin(), image.begin() + 40);
        // The icon stores 64 here, the height of image and mask together. Both values fit the low
        // byte of the field, so changing one byte is enough.
        header[8] = 32;
        EXPECT_EQ(ByteVector(out.begin() + 14, out.begin() + 54), header) << c.name;
        EXPECT_TRUE(std::equal(out.begin() + 54, out.begin() + c.pixelOffset, image.begin() + 40))
            << c.name << ": colour table";
        // Every pixel: its own index when opaque, the last index when transparent.
        const std::size_t row = c.bits == 4 ? 16 : 4;
        // The mask follows the pixels: at 40 + 64 + 512 = 616 for 16 colours and at 40 + 8 + 128 =
        // 176 for 2.
        const std::size_t mask = 40 + (4u << c.bits) + row * 32;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Pixels are packed from the high bits down. With 4 bits, x = 2 starts at bit 8
                // and is the high half of byte 1 (shift 4), while x = 3 is its low half (shift 0).
                // y counts rows as stored, in the same order in both files.
                auto pixel = [&](const ByteVector& b, std::size_t base) {
                    const std::size_t bit = static_cast<std::size_t>(x) * c.bits;
                    const unsigned byte = b[base + y * row + bit / 8];
                    return (byte >> (8 - c.bits - bit % 8)) & ((1u << c.bits) - 1);
                };
                const bool transparent = (image[mask + y * 4 + x / 8] >> (7 - x % 8)) & 1;
                const unsigned want =
                    transparent ? c.transparentIndex : pixel(image, 40 + (4u << c.bits));
                ASSERT_EQ(pixel(out, c.pixelOffset), want) << c.name << " at " << x << "," << y;
            }
        }
        // Read back as a bitmap it is an opaque icon image of 32 x 32.
        const auto back = ReadBitmapFile(m_messages, file.toStdString());
        ASSERT_TRUE(back) << c.name;
        // The sizes are those of whole icon images, so the reader has added a mask of 128 bytes to
        // what the bitmap holds: 40 + 64 + 512 + 128 = 744, and 40 + 8 + 128 + 128 = 304.
        EXPECT_EQ(back->size, c.bits == 4 ? 744u : 304u) << c.name;
    }
    EXPECT_TRUE(m_messages.entries.empty());
}

TEST_F(ExportWriters, BitmapOfOtherSizesAndDepthsIsAValidBitmapOfTheIconsSize) {
    struct Case {
        const char* name;
        ByteVector image;
        int width, height, bits;
        std::size_t pixelOffset;
    };
    const std::vector<Case> cases = {
        {"48x48x256", Pattern(48, 48, 8), 48, 48, 8, 14 + 40 + 1024},
        {"16x16x16", Pattern(16, 16, 4), 16, 16, 4, 14 + 40 + 64},
        {"20x20x8, 5 colours", Pattern(20, 20, 8, 5), 20, 20, 8, 14 + 40 + 20},
        {"24x24x24", Pattern(24, 24, 24), 24, 24, 24, 14 + 40},
        {"48x48x32", Pattern(48, 48, 32), 48, 48, 32, 14 + 40},
        {"32x32x32 with an optional 4-entry table", Pattern(32, 32, 32, 4), 32, 32, 32,
         14 + 40 + 16},
        {"PNG 64x40", test::MakePngImage(64, 40), 64, 40, 32, 14 + 40},
    };
    for (const auto& c : cases) {
        const QString file = path("other.bmp");
        ASSERT_TRUE(WriteBitmapFile(m_messages, file.toStdString(), c.image)) << c.name;
        const ByteVector out = ReadBytes(file);
        // Bits per row are rounded up to whole 32-bit units: 24 pixels of 24 bits are 576 bits, 18
        // units, 72 bytes. The file must end right after the last row, so a mask left in it would
        // fail the size check.
        const std::size_t stride = (static_cast<std::size_t>(c.width) * c.bits + 31) / 32 * 4;
        ASSERT_EQ(out.size(), c.pixelOffset + stride * c.height) << c.name;
        EXPECT_EQ(U32(out, 2), out.size()) << c.name;
        EXPECT_EQ(U32(out, 10), c.pixelOffset) << c.name;
        EXPECT_EQ(U32(out, 14 + 4), static_cast<std::uint32_t>(c.width)) << c.name;
        // The height is that of the picture alone, not the doubled one an icon header carries.
        EXPECT_EQ(U32(out, 14 + 8), static_cast<std::uint32_t>(c.height)) << c.name;
        EXPECT_EQ(U16(out, 14 + 14), c.bits) << c.name;
        EXPECT_EQ(U32(out, 14 + 20), stride * c.height) << c.name;
    }
}

// An empty image is refused before a file is created, and without a message. A caller learns of it
// from the return value alone.
TEST_F(ExportWriters, EmptyImagesWriteAndShowNothing) {
    EXPECT_FALSE(WriteIconFile(m_messages, path("a.ico").toStdString(), {}));
    EXPECT_FALSE(WriteBitmapFile(m_messages, path("a.bmp").toStdString(), {}));
    EXPECT_TRUE(test::DirEntries(m_dir.path()).isEmpty());
    EXPECT_TRUE(m_messages.entries.empty());
}

// The directories in the path do not exist and the writers do not create them. The two formats
// report this differently: the icon's text names the file, the bitmap's is the fixed text of its
// message.
TEST_F(ExportWriters, FilesThatCannotBeCreatedShowTheirOwnMessages) {
    const ByteVector image = Pattern(32, 32, 4);
    const QString file = path("missing/dir/x");
    EXPECT_FALSE(WriteIconFile(m_messages, (file + ".ico").toStdString(), image));
    EXPECT_FALSE(WriteBitmapFile(m_messages, (file + ".bmp").toStdString(), image));
    ASSERT_EQ(m_messages.ids(), (std::vector<int>{kMsgCannotOpen, kMsgCannotCreate}));
    EXPECT_EQ(m_messages.entries[0].second,
              ("Unable to open file " + file + ".ico.").toStdString());
    EXPECT_EQ(m_messages.entries[1].second, MessageText(kMsgCannotCreate));
}

TEST_F(ExportWriters, ExportingTwiceReplacesTheFirstFile) {
    const QString file = path("twice.ico");
    // The larger image goes first, so bytes left over from it would show in the size. The second
    // icon takes 22 + 304 = 326 bytes. The directory listing at the end also proves that no helper
    // file stays behind.
    ASSERT_TRUE(WriteIconFile(m_messages, file.toStdString(), Pattern(48, 48, 32)));
    ASSERT_TRUE(
        WriteIconFile(m_messages, file.toStdString(), test::BuildDib(test::FilledDib(32, 32, 1))));
    EXPECT_EQ(ReadBytes(file).size(), 326u);
    const QString bmp = path("twice.bmp");
    ASSERT_TRUE(WriteBitmapFile(m_messages, bmp.toStdString(), Pattern(48, 48, 8)));
    ASSERT_TRUE(WriteBitmapFile(m_messages, bmp.toStdString(), Pattern(32, 32, 1)));
    EXPECT_EQ(ReadBytes(bmp).size(), 190u);
    EXPECT_EQ(test::DirEntries(m_dir.path()), (QStringList{"twice.bmp", "twice.ico"}));
}

#ifdef GLYPH_TEST_HAS_FORK
TEST_F(ExportWriters, WriteErrorsAndReadOnlyPlacesKeepTheOldFile) {
    // A close that reports the write-back failed, as network file systems do; a new file is
    // created under its own name, a replaced one beside it.
    enum class Close { Works, FailsReplacing, FailsOnANewFile };
    struct Case {
        const char* name;
        bool icon;
        test::ChildLimits limits;
        bool readOnlyDir;
        int message;
        Close close;
    };
    std::vector<Case> cases = {
        {"icon, write fails", true, {false, 4096}, false, kMsgWriteFailed, Close::Works},
        {"bitmap, write fails", false, {false, 4096}, false, kMsgWriteFailed, Close::Works},
        {"icon, read-only directory",
         true,
         {true, std::nullopt},
         true,
         kMsgCannotOpen,
         Close::Works},
        {"bitmap, read-only directory",
         false,
         {true, std::nullopt},
         true,
         kMsgCannotCreate,
         Close::Works},
    };
#ifdef GLYPH_TEST_HAS_FAILING_CLOSE
    // Both formats are tried twice, over an existing file and as a new one, because the two ways
    // of writing have different things to clean up when the close fails.
    for (const bool icon : {true, false}) {
        cases.push_back({icon ? "icon, close fails" : "bitmap, close fails",
                         icon,
                         {},
                         false,
                         kMsgWriteFailed,
                         Close::FailsReplacing});
        cases.push_back({icon ? "new icon, close fails" : "new bitmap, close fails",
                         icon,
                         {},
                         false,
                         kMsgWriteFailed,
                         Close::FailsOnANewFile});
    }
#endif
    // These bytes resemble no output of the writers, so finding them afterwards shows that the old
    // file was left untouched.
    const ByteVector old(1000, 0x77);
    for (const auto& c : cases) {
        const QString file = path("old.out");
        const bool fresh = c.close == Close::FailsOnANewFile;
        // The directory must be writable here, whatever the case before left, or the old file
        // could be neither removed nor written.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(file);
        if (!fresh) {
            ASSERT_TRUE(test::WriteBytes(file, old));
        }
        if (c.readOnlyDir) {
            // The file itself stays writable for others while its directory does not. A writer
            // that fell back to overwriting it in place would succeed, and the test would notice.
            QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteOther);
            QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner |
                                                    QFile::ReadOther | QFile::ExeOther);
        }
        // The child has its own memory, so its recorder must be checked inside it and the verdict
        // returned as an exit code: 10 when the write succeeded after all, 11 when the messages
        // differ, 0 when all is as expected.
        const int seen = test::RunInChild(
            [&] {
                test::RecordingMessages messages;
                // The pixels alone take 128 * 128 * 4 = 65536 bytes, so a limit of 4096 strikes in
                // the middle of the write and not at the opening.
                const ByteVector big = Pattern(128, 128, 32);  // more than the size limit
                const auto newTarget =
                    fresh ? platform::NewTarget::Direct : platform::NewTarget::Safe;
#ifdef GLYPH_TEST_HAS_FAILING_CLOSE
                if (c.close != Close::Works) test::MakeEveryCloseFail();
#endif
                if (c.icon ? WriteIconFile(messages, file.toStdString(), big, newTarget)
                           : WriteBitmapFile(messages, file.toStdString(), big, newTarget))
                    return 10;
                return messages.ids() == std::vector<int>{c.message} ? 0 : 11;
            },
            c.limits);
        EXPECT_EQ(seen, 0) << c.name;
        // Restored before the checks, so that the next case and the removal of the temporary
        // directory can work in it again.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A new file that failed has no earlier content to keep, so the writer must remove the
        // partial one and leave the directory empty.
        if (fresh) {
            EXPECT_TRUE(test::DirEntries(m_dir.path()).isEmpty()) << c.name;
            continue;
        }
        EXPECT_EQ(ReadBytes(file), old) << c.name;
        EXPECT_EQ(test::DirEntries(m_dir.path()), QStringList{"old.out"}) << c.name;
    }
}
#endif

// Peers: icotool reads every exported icon file; PIL decodes exported icon files and
// bitmaps to the pixels our own decoder shows.
struct PeerCase {
    const char* name;
    ByteVector image;
};

ByteVector Padded(ByteVector image) {
    image.resize(image.size() + 16 - image.size() % 16, 0);
    return image;
}

// Both peer tests run this list, so an image added here must be readable by icotool, by PIL and by
// our own decoder. The palette images use full colour tables, which the bitmap check in the PIL
// test relies on.
std::vector<PeerCase> PeerCases() {
    return {
        {"32x32x2", Pattern(32, 32, 1)},
        {"32x32x16", Pattern(32, 32, 4)},
        {"16x16x16", Pattern(16, 16, 4)},
        {"48x48x256", Pattern(48, 48, 8)},
        {"24x24x24", Pattern(24, 24, 24)},
        {"48x48x32", Pattern(48, 48, 32)},
        {"PNG 64x64", test::MakePngImage(64, 64)},
        {"PNG 64x64 with a library block's padding", Padded(test::MakePngImage(64, 64))},
    };
}

TEST_F(ExportWriters, IcotoolListsEveryExportedIconFile) {
    const QString icotool = test::FindTool("icotool");
    if (icotool.isEmpty()) GTEST_SKIP() << "icotool (icoutils) is not installed";
    for (const auto& c : PeerCases()) {
        const QString file = path("peer.ico");
        ASSERT_TRUE(WriteIconFile(m_messages, file.toStdString(), c.image)) << c.name;
        const auto info = platform::ReadIconImageInfo(c.image);
        ASSERT_TRUE(info) << c.name;
        const auto result = test::RunTool(icotool, {"-l", file});
        ASSERT_EQ(result.exitCode, 0) << c.name << result.err.toStdString();
        const QString listing = QString::fromUtf8(result.out);
        EXPECT_TRUE(listing.contains(QString("--width=%1 --height=%2 --bit-depth=%3")
                                         .arg(info->width)
                                         .arg(info->height)
                                         .arg(info->bitCount)))
            << c.name << ": " << listing.toStdString();
        // A zero exit code is not enough: a complaint on the error stream fails the case too.
        EXPECT_TRUE(result.err.isEmpty()) << c.name << ": " << result.err.toStdString();
    }
}

// PIL's pixels of a file as RGBA.
QImage DecodeWithPil(const QString& python, const QString& file) {
    // The script prints width, height and the pixels in hex, parted by single spaces. A 2 x 1
    // image gives "2 1 " and 16 hex digits, so a good result splits into exactly three parts. A
    // null image stands for a failed decode.
    const QString script = QStringLiteral(
        "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGBA')\n"
        "sys.stdout.write('%d %d ' % im.size + im.tobytes().hex())\n");
    const auto result = test::RunTool(python, {"-c", script, file});
    if (result.exitCode != 0) return {};
    const QList<QByteArray> parts = result.out.split(' ');
    if (parts.size() != 3) return {};
    const QByteArray rgba = QByteArray::fromHex(parts[2]);
    QImage image(parts[0].toInt(), parts[1].toInt(), QImage::Format_RGBA8888);
    // RGBA8888 rows need no padding, so the image's size is width * height * 4. The check keeps
    // the copy below from reading past a short result.
    if (rgba.size() != image.sizeInBytes()) return {};
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), rgba.constData() + y * image.width() * 4, image.width() * 4);
    return image.convertToFormat(QImage::Format_ARGB32);
}

TEST_F(ExportWriters, PilDecodesExportsToOurPixels) {
    const QString python = test::PythonWithPil();
    if (python.isEmpty()) GTEST_SKIP() << "Python with PIL is not installed";
    for (const auto& c : PeerCases()) {
        const QImage ours = DecodedImage(c.image).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(ours.isNull()) << c.name;
        const auto info = platform::ReadIconImageInfo(c.image);
        ASSERT_TRUE(info) << c.name;

        // The icon file: every pixel, alpha included.
        ASSERT_TRUE(WriteIconFile(m_messages, path("peer.ico").toStdString(), c.image)) << c.name;
        const QImage ico = DecodeWithPil(python, path("peer.ico"));
        ASSERT_EQ(ico.size(), ours.size()) << c.name;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x) {
                const QRgb a = ours.pixel(x, y), b = ico.pixel(x, y);
                ASSERT_EQ(qAlpha(a), qAlpha(b)) << c.name << " ico at " << x << "," << y;
                // A fully transparent pixel shows no colour, so what lies beneath it may differ
                // between the decoders.
                if (qAlpha(a) != 0) {
                    ASSERT_EQ(a & 0xFFFFFF, b & 0xFFFFFF) << c.name << " ico at " << x << "," << y;
                }
            }

        // The bitmap: opaque pixels as ours; transparent ones of a palette image show the
        // palette's last colour.
        ASSERT_TRUE(WriteBitmapFile(m_messages, path("peer.bmp").toStdString(), c.image)) << c.name;
        const QImage bmp = DecodeWithPil(python, path("peer.bmp"));
        ASSERT_EQ(bmp.size(), ours.size()) << c.name;
        const bool palette = !info->isPng && info->bitCount <= 8;
        QRgb last = 0;
        if (palette) {
            // The last entry of a full table: for 16 colours at 40 + 4 * 15 = 100. Entries are
            // stored blue, green, red, hence the reversed order. A PNG is left out above because
            // it has no such table at offset 40.
            const std::size_t at = 40 + 4 * ((std::size_t{1} << info->bitCount) - 1);
            last = qRgb(c.image[at + 2], c.image[at + 1], c.image[at]);
        }
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x) {
                const QRgb a = ours.pixel(x, y), b = bmp.pixel(x, y);
                // Pixels with partial alpha in images without a palette are not compared, and
                // neither are their fully transparent ones.
                if (qAlpha(a) == 255) {
                    ASSERT_EQ(a & 0xFFFFFF, b & 0xFFFFFF) << c.name << " bmp at " << x << "," << y;
                } else if (palette) {
                    ASSERT_EQ(last & 0xFFFFFF, b & 0xFFFFFF)
                        << c.name << " bmp at " << x << "," << y;
                }
            }
    }
}

}  // namespace
}  // namespace glyph

namespace glyph {
namespace {

// An icon whose header names more colours than its depth holds, or planes other than 1,
// still exports as a bitmap that readers take: one plane, a colour count within the depth.
TEST_F(ExportWriters, BitmapHeadersAreValidWhateverTheIconCarries) {
    // Takes the image by value, so each case patches its own copy. Offset 12 is the 2-byte plane
    // count and offset 32 the 4-byte number of colours used.
    auto with = [](ByteVector image, std::size_t at, std::uint32_t value, int width) {
        if (width == 2)
            platform::SetU16(image, at, static_cast<std::uint16_t>(value));
        else
            platform::SetU32(image, at, value);
        return image;
    };
    const ByteVector icon16 = Pattern(32, 32, 4), icon256 = Pattern(48, 48, 8);
    struct Case {
        const char* name;
        ByteVector image;
    };
    const std::vector<Case> cases = {
        {"two planes", with(icon16, 12, 2, 2)},
        {"no planes", with(icon16, 12, 0, 2)},
        {"300 colours used of 16", with(icon16, 32, 300, 4)},
        {"257 colours used of 256", with(icon256, 32, 257, 4)},
        {"two planes, 24 bits", with(Pattern(24, 24, 24), 12, 2, 2)},
    };
    const QString python = test::PythonWithPil();
    for (const auto& c : cases) {
        const QString file = path("valid.bmp");
        ASSERT_TRUE(WriteBitmapFile(m_messages, file.toStdString(), c.image)) << c.name;
        const ByteVector out = ReadBytes(file);
        const std::uint16_t bits = U16(out, 14 + 14);
        EXPECT_EQ(U16(out, 14 + 12), 1) << c.name;
        if (bits <= 8) {
            // Zero passes as well, since in a bitmap header it stands for the full table of the
            // depth.
            EXPECT_LE(U32(out, 14 + 32), 1u << bits) << c.name;
        }
        EXPECT_FALSE(QImage(file).isNull()) << c.name;
        // PIL is an extra check here: without it the test still runs on the header fields and Qt's
        // reader.
        if (!python.isEmpty()) {
            EXPECT_FALSE(DecodeWithPil(python, file).isNull()) << c.name;
        }
    }
    EXPECT_TRUE(m_messages.entries.empty());
}

// An image that neither the layout rules nor the decoder can read (a run-length encoded
// DIB, or junk) is no bitmap: its own message, and no file.
TEST_F(ExportWriters, AnImageThatIsNoBitmapSaysSoAndWritesNothing) {
    ByteVector rle = Pattern(32, 32, 8);
    // The rest of the header stays valid, so the compression field alone makes this image
    // unreadable. The junk below fails sooner, as its header size reads 0x5A5A5A5A.
    rle[16] = 1;  // BI_RLE8
    const ByteVector junk(300, 0x5A);
    for (const ByteVector& image : {rle, junk}) {
        // Cleared for each image, so that the single expected message belongs to this one and not
        // to the one before.
        m_messages.clear();
        const QString file = path("no.bmp");
        EXPECT_FALSE(WriteBitmapFile(m_messages, file.toStdString(), image));
        EXPECT_EQ(m_messages.ids(), std::vector<int>{kMsgCannotConvert});
        EXPECT_EQ(m_messages.entries.at(0).second, ("The icon cannot be exported to " + file +
                                                    ".  Its image cannot be written as a bitmap.")
                                                       .toStdString());
        EXPECT_FALSE(QFile::exists(file));
    }
}

}  // namespace
}  // namespace glyph
