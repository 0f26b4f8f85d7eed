/*
 * Saves panes of icons as 16-bit NE libraries and checks the files at four levels: exact bytes,
 * fields at fixed offsets, reading back through the program's own reader, and extraction by
 * wrestool. The file has its headers first, then the resource table, the group blocks and the
 * image blocks, so its offsets can be worked out from the number of icons. A successful save also
 * makes the library the origin of the pane's records. Failed saves must leave the old file, the
 * directory and the records as they were, and some of these run in a child process because they
 * need process-wide limits.
 */
#include "core/library_writer.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>

#ifdef __linux__
#include <sys/mount.h>
#endif

#include "core/loader.h"
#include "core/module_reader.h"
#include "platform/byte_reader.h"
#include "platform/input_file.h"
#include "platform/ne_module.h"
#include "support/dib_builder.h"
#include "support/recording_messages.h"
#include "support/writer_support.h"

namespace glyph {
namespace {

using test::BuildDib;
using test::ByteVector;
using test::Dib;
using test::FilledDib;
using test::ReadBytes;

// A run of bytes at a file offset. It may be shorter than 16, as in the first row of the empty
// library.
struct HexRow {
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
};

// Bytes from rows of 16; every row not listed is zero.
ByteVector FromRows(std::size_t size, const std::vector<HexRow>& rows) {
    // The copy below is unchecked, so each row must end within the given size.
    ByteVector out(size, 0);
    for (const auto& row : rows)
        std::copy(row.bytes.begin(), row.bytes.end(), out.begin() + row.offset);
    return out;
}

// The first 0x130 bytes of the library holding one 744-byte 32x32 16-colour icon.
const std::vector<HexRow> kOneIconRows = {
    {0x0000, {0x4D, 0x5A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {0x0030, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0}},
    {0x0080, {0x4E, 0x45, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0}},
    {0x00A0, {0, 0, 0, 0, 0x40, 0, 0x6E, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {0x00B0, {0, 0, 0x04, 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0x03}},
    {0x00C0, {0x04, 0, 0x0E, 0x80, 0x01, 0, 0, 0, 0, 0, 0x11, 0, 0x02, 0, 0x30, 0x1C}},
    {0x00D0, {0x01, 0x80, 0, 0, 0, 0, 0x03, 0x80, 0x01, 0, 0, 0, 0, 0, 0x13, 0}},
    {0x00E0, {0x2F, 0, 0x30, 0x1C, 0x01, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {0x0110, {0, 0, 0x01, 0, 0x01, 0, 0x20, 0x20, 0x10, 0, 0x01, 0, 0x04, 0, 0xE8, 0x02}},
    {0x0120, {0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

// The empty library: headers, alignment shift, two type entries of count 0, the closing
// zeros and 42 bytes of padding; resident name table at 0x56.
const std::vector<HexRow> kEmptyRows = {
    {0x0000, {0x4D, 0x5A}},
    {0x0030, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0}},
    {0x0080, {0x4E, 0x45, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0}},
    {0x00A0, {0, 0, 0, 0, 0x40, 0, 0x56, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {0x00B0, {0, 0, 0x04, 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0x03}},
    {0x00C0, {0x04, 0, 0x0E, 0x80, 0, 0, 0, 0, 0, 0, 0x03, 0x80, 0, 0, 0, 0}},
};

ByteVector Icon16(std::uint8_t fill = 0x12) { return BuildDib(FilledDib(32, 32, 4, fill, 0x0F)); }

// An image of exactly the given size, written as held: its header names a compression no
// reader knows, so nothing says where the image ends and no byte of it is trailing.
ByteVector Sized(ByteVector image, std::size_t size) {
    image.resize(size, 0xA5);
    // Offset 16 of the header is the compression field. Without this change the writer could work
    // out the image's real length from the header and drop the 0xA5 filler as trailing bytes.
    platform::SetU32(image, 16, 0x99);
    return image;
}

std::uint16_t U16(const ByteVector& b, std::size_t at) {
    // Little-endian, low byte first. Reading with at() makes a file that is too short throw
    // instead of reading past its end.
    return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}
std::uint32_t U32(const ByteVector& b, std::size_t at) {
    return U16(b, at) | (U16(b, at + 2) << 16);
}

// Gives each test an empty directory, a pane and a message recorder. The pane is kept after a save
// so that tests can look at its records and progress counts.
class LibraryWriter : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Writes the images as a library; the records stay in m_pane.
    ByteVector write(const std::vector<ByteVector>& images, const QString& name = "out.icl") {
        // Records of an earlier call must go first, or they would be saved again in front of the
        // new images.
        m_pane.Records().clear();
        test::FillPane(m_pane, images);
        EXPECT_TRUE(WriteIconLibrary(m_messages, m_pane, path(name).toStdString()));
        return ReadBytes(path(name));
    }

    static platform::NeResourceTable Table(const QString& file) {
        platform::InputFile in;
        // The function returns a value, which rules out ASSERT. A failure is recorded here and the
        // caller gets an empty table.
        EXPECT_TRUE(in.open(file.toStdString()));
        auto table = platform::ReadNeResourceTable(in);
        EXPECT_TRUE(table);
        return table ? *table : platform::NeResourceTable{};
    }

    QTemporaryDir m_dir;
    IconVectorPane m_pane;
    test::RecordingMessages m_messages;
};

TEST_F(LibraryWriter, EmptyPaneGivesThe256ByteLibrary) {
    EXPECT_EQ(write({}), FromRows(256, kEmptyRows));
    EXPECT_TRUE(m_messages.entries.empty());
}

TEST_F(LibraryWriter, OneIconGivesTheExampleFile) {
    const ByteVector image = Icon16();
    const ByteVector file = write({image});
    // Blocks are measured in units of 16 bytes. The image block starts at 0x130 and takes 47 units
    // for 744 bytes and their padding: 304 + 752 = 1056.
    ASSERT_EQ(file.size(), 1056u);
    EXPECT_EQ(ByteVector(file.begin(), file.begin() + 0x130), FromRows(0x130, kOneIconRows));
    EXPECT_EQ(ByteVector(file.begin() + 0x130, file.begin() + 0x130 + 744), image);
    EXPECT_EQ(ByteVector(file.begin() + 0x130 + 744, file.end()), ByteVector(8, 0));
}

// Each icon adds two 12-byte entries to the resource table, one for its group and one for its
// image, which shifts everything after them.
TEST_F(LibraryWriter, TwoIconsGive1872BytesWithBlocksInListOrder) {
    const ByteVector a = Icon16(0x11), b = Icon16(0x22);
    const ByteVector file = write({a, b});
    ASSERT_EQ(file.size(), 1872u);
    // The NE header is at 0x80 and holds at 0x26 the offset of the resident name table, counted
    // from that header. It is 0x56 with no icons and grows by 24 for each one.
    EXPECT_EQ(U16(file, 0x80 + 0x26), 0x56 + 48);
    // Group name entries at 0xCA, image name entries at 0xD2 + 24.
    const std::size_t groups = 0xCA, images = 0xD2 + 24;
    EXPECT_EQ(U16(file, 0xC4), 2);             // group count
    EXPECT_EQ(U16(file, images - 8), 0x8003);  // image type entry
    // Offsets in the table are stored in units of 16 bytes. Both group blocks take 32 bytes, and
    // the images follow at 0x170, with 752 bytes between them.
    EXPECT_EQ(U16(file, groups), 0x130 / 16);
    EXPECT_EQ(U16(file, groups + 12), 0x150 / 16);
    EXPECT_EQ(U16(file, images), 0x170 / 16);
    EXPECT_EQ(U16(file, images + 12), 0x460 / 16);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(U16(file, groups + 12 * k + 2), 2);
        // The high bit marks a resource identified by number instead of by name, so 0x8001 is
        // number 1.
        EXPECT_EQ(U16(file, groups + 12 * k + 6), 0x8001 + k);
        EXPECT_EQ(U16(file, images + 12 * k + 2), 47);
        EXPECT_EQ(U16(file, images + 12 * k + 6), 0x8001 + k);
        // The identifier follows the group's 6-byte header and the first 12 bytes of its entry. It
        // ties group k to image k, and is stored here without the high bit.
        EXPECT_EQ(U16(file, 0x130 + 32 * k + 18), k + 1);  // image identifier of the group
    }
    EXPECT_EQ(ByteVector(file.begin() + 0x170, file.begin() + 0x170 + 744), a);
    EXPECT_EQ(ByteVector(file.begin() + 0x460, file.begin() + 0x460 + 744), b);
    EXPECT_EQ(U16(file, 0x110), 0);  // padding after the table is zero up to G
}

// The padding is 16 - size % 16, so it is never zero: 751 bytes get 1, and 752, already a
// multiple, get a whole unit of 16.
TEST_F(LibraryWriter, EveryImageIsPaddedWithOneToSixteenZeros) {
    struct Case {
        std::size_t size, padding;
    };
    const Case cases[] = {{744, 8}, {745, 7}, {751, 1}, {752, 16}, {753, 15}, {760, 8}, {768, 16}};
    for (const auto& c : cases) {
        const ByteVector file = write({Sized(Icon16(), c.size)});
        ASSERT_EQ(file.size(), 0x130 + c.size + c.padding) << c.size;
        // With one icon the image's entry begins at 0xD2 + 12 = 0xDE, and its length in units is 2
        // bytes further on.
        EXPECT_EQ(U16(file, 0xD2 + 12 + 2), (c.size + c.padding) / 16) << c.size;
        // The group entry gives the image's true size, unlike the table, which counts the padding
        // too. This is where a reader can learn where the image ends.
        EXPECT_EQ(U32(file, 0x110 + 14), c.size) << c.size;  // bytes in image: as held
        EXPECT_EQ(ByteVector(file.end() - static_cast<std::ptrdiff_t>(c.padding), file.end()),
                  ByteVector(c.padding, 0))
            << c.size;
    }
    // The 304-byte 2-colour image: 16 zeros, 20 units.
    const ByteVector file = write({BuildDib(FilledDib(32, 32, 1))});
    EXPECT_EQ(U16(file, 0xD2 + 12 + 2), 20);
    EXPECT_EQ(file.size(), 0x130 + 320u);
}

TEST_F(LibraryWriter, GroupEntryFieldsComeFromTheImageHeader) {
    struct Case {
        const char* name;
        ByteVector image;
        std::uint8_t width, height, colours;
        std::uint16_t planes, bits;
    };
    ByteVector twoPlanes = BuildDib(FilledDib(16, 16, 4));
    // Offset 12 of the image header is the plane count. A value other than 1 shows that the field
    // is copied and not assumed.
    twoPlanes[12] = 2;
    Dib topDown = FilledDib(32, 32, 4);
    // The height in the header is negative and doubled for the mask, and the group entry must
    // still say 32.
    topDown.storedHeight = -64;
    const std::vector<Case> cases = {
        {"2 colours", BuildDib(FilledDib(32, 32, 1)), 32, 32, 2, 1, 1},
        {"4 colours count as 0", BuildDib(FilledDib(32, 32, 2)), 32, 32, 0, 1, 2},
        {"16 colours", BuildDib(FilledDib(32, 32, 4)), 32, 32, 16, 1, 4},
        {"256 colours", BuildDib(FilledDib(32, 32, 8)), 32, 32, 0, 1, 8},
        {"true colour", BuildDib(FilledDib(48, 48, 32)), 48, 48, 0, 1, 32},
        {"24 bits", BuildDib(FilledDib(16, 16, 24)), 16, 16, 0, 1, 24},
        {"256 wide is 0", BuildDib(FilledDib(256, 256, 32)), 0, 0, 0, 1, 32},
        {"planes as held", twoPlanes, 16, 16, 16, 2, 4},
        {"PNG header", test::MakePngImage(64, 48), 64, 48, 0, 1, 32},
        {"PNG 256", test::MakePngImage(256, 256), 0, 0, 0, 1, 32},
        // A side past 255 is 0, never its low byte (313 would be 57).
        {"PNG 194x313", test::MakePngImage(194, 313), 194, 0, 0, 1, 32},
        {"PNG 300x64", test::MakePngImage(300, 64), 0, 64, 0, 1, 32},
        {"top-down image", BuildDib(topDown), 32, 32, 16, 1, 4},
    };
    for (const auto& c : cases) {
        const ByteVector file = write({c.image});
        // With a single icon the group block is at 0x110. After 6 bytes of header come width,
        // height, colour count and a zero byte, then planes, bits and the byte count.
        const std::size_t g = 0x110;
        EXPECT_EQ(file.at(g + 6), c.width) << c.name;
        // A side has a single byte, so 256 cannot be stored and becomes 0. Width and height are
        // treated separately: 300x64 gives 0 and 64.
        EXPECT_EQ(file.at(g + 7), c.height) << c.name;
        EXPECT_EQ(file.at(g + 8), c.colours) << c.name;
        EXPECT_EQ(file.at(g + 9), 0) << c.name;
        EXPECT_EQ(U16(file, g + 10), c.planes) << c.name;
        EXPECT_EQ(U16(file, g + 12), c.bits) << c.name;
        EXPECT_EQ(U32(file, g + 14), c.image.size()) << c.name;
    }
}

// The file's name must not reach its contents, neither through the extension nor through its case.
TEST_F(LibraryWriter, DllAndIclNamesGiveIdenticalBytes) {
    const std::vector<ByteVector> images = {Icon16(1), BuildDib(FilledDib(32, 32, 1)), Icon16(3)};
    const ByteVector icl = write(images, "same.icl");
    const ByteVector dll = write(images, "same.dll");
    EXPECT_EQ(icl, dll);
    EXPECT_EQ(write(images, "SAME.ICL"), icl);
}

TEST_F(LibraryWriter, RecordsTakeTheLibraryAsOriginAndProgressStepsPerBlock) {
    // The pane is filled directly, because the origin of one record has to be changed between
    // filling and saving.
    test::FillPane(m_pane, {Icon16(1), Icon16(2), Icon16(3)});
    // An origin from another file is replaced as well, and the index becomes the record's position
    // in the new library.
    m_pane.Records()[1]->m_strFile = "elsewhere.ico";
    m_pane.Records()[1]->m_nIndex = 7;
    const QString out = path("origin.icl");
    ASSERT_TRUE(WriteIconLibrary(m_messages, m_pane, out.toStdString()));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(m_pane.Records()[k]->m_strFile, out.toStdString());
        EXPECT_EQ(m_pane.Records()[k]->m_nIndex, k);
    }
    // Three icons make six blocks, three groups and three images, and the progress moves once for
    // each.
    EXPECT_EQ(m_pane.m_total, 6);
    EXPECT_EQ(m_pane.m_steps, 6);
}

// A record read back holds its block's padding; the writer writes the image without it, so
// open, save, open, save gives the same file every time.
TEST_F(LibraryWriter, SavingAnOpenedLibraryAgainGivesTheSameBytes) {
    const std::vector<ByteVector> images = {
        Icon16(),                         // 744 bytes: 8 of padding
        BuildDib(FilledDib(32, 32, 1)),   // 304, a multiple of 16: 16 of padding
        BuildDib(FilledDib(48, 48, 32)),  // 9,640
        test::MakePngImage(64, 64),
    };
    const ByteVector first = write(images, "first.icl");
    QString file = path("first.icl");
    // Each round opens the file the round before it saved. Were the padding taken for image bytes,
    // 752 would be written as 768 and the file would grow every time.
    for (int round = 0; round < 3; ++round) {
        IconVectorPane pane;
        ASSERT_EQ(LoadIcons(m_messages, pane, file.toStdString(), false),
                  static_cast<int>(images.size()));
        for (std::size_t k = 0; k < images.size(); ++k) {
            // The reader's rule stays: the image with its block's padding.
            const auto bits = pane.Records()[k]->Bits();
            // One to sixteen bytes more than the image: 744 / 16 is 46, so 47 units or 752 bytes,
            // and 304 becomes 320.
            ASSERT_EQ(bits.size(), (images[k].size() / 16 + 1) * 16) << round << " " << k;
            EXPECT_TRUE(std::equal(images[k].begin(), images[k].end(), bits.begin()));
        }
        file = path(QString("round%1.icl").arg(round));
        ASSERT_TRUE(WriteIconLibrary(m_messages, pane, file.toStdString()));
        // Every round is compared with the first file and not just with its predecessor, so a slow
        // drift would show.
        EXPECT_EQ(ReadBytes(file), first) << "round " << round;
    }
}

// Blocks at or past 1 MiB and long images take the smallest shift that expresses them;
// below that shift 4 stays.
TEST_F(LibraryWriter, LargeLibrariesTakeTheSmallestShiftThatFits) {
    // Offsets and lengths are 16-bit counts of units. With shift 4 they reach 65,536 * 16 bytes,
    // or 1 MiB; shift 5 doubles the unit to 32 bytes and the reach to 2 MiB.
    struct Case {
        const char* name;
        std::vector<ByteVector> images;
        std::uint16_t shift;
    };
    std::vector<ByteVector> many(1500);
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = Icon16(static_cast<std::uint8_t>(i));
    // 1200 image blocks of 752 bytes are 902,400, and groups and table add about 67,000, still
    // below 1 MiB. With 1500 the image blocks alone come to 1,128,000.
    std::vector<ByteVector> fewer(many.begin(), many.begin() + 1200);
    // The 70,000 bytes exceed a 16-bit byte count but are only 4,376 units of 16 with padding. The
    // 1.5 MiB image would need more than 98,000 such units, so it forces shift 5 by its length
    // alone.
    const std::vector<Case> cases = {
        {"1200 icons under 1 MiB", fewer, 4},
        {"an image of 70,000 bytes", {Sized(Icon16(), 70000)}, 4},
        {"1500 icons past 1 MiB", many, 5},
        {"an image of 1.5 MiB", {Sized(BuildDib(FilledDib(32, 32, 8)), 1536 * 1024)}, 5},
    };
    for (const auto& c : cases) {
        const QString file = path("large.icl");
        const ByteVector bytes = write(c.images, "large.icl");
        const auto table = Table(file);
        EXPECT_EQ(table.alignShift, c.shift) << c.name;
        ASSERT_EQ(table.types.size(), 2u) << c.name;
        // Groups are the first type in the table and images the second.
        const auto& images = table.types[1].entries;
        ASSERT_EQ(images.size(), c.images.size()) << c.name;
        const std::uint64_t unit = std::uint64_t{1} << c.shift;
        for (std::size_t k = 0; k < images.size(); ++k) {
            const auto& image = c.images[k];
            ASSERT_EQ(images[k].offset % unit, 0u) << c.name;
            // Padding follows the unit in use: at shift 5 an image of 744 bytes takes 768.
            ASSERT_EQ(images[k].length, image.size() + unit - image.size() % unit) << c.name;
            ASSERT_TRUE(std::equal(image.begin(), image.end(), bytes.begin() + images[k].offset))
                << c.name << " image " << k;
        }
        // The last image block ends the file, with nothing after it.
        EXPECT_EQ(bytes.size(), images.back().offset + images.back().length) << c.name;
        // Read back as Glyphary reads a library: the last icon with its block's padding.
        const auto last =
            ReadModuleIcon(m_messages, file.toStdString(), static_cast<int>(c.images.size() - 1));
        ASSERT_TRUE(last) << c.name;
        EXPECT_EQ(last->size, images.back().length) << c.name;
        EXPECT_TRUE(std::equal(c.images.back().begin(), c.images.back().end(), last->bits.get()))
            << c.name;
    }
}

// The limit is the 16-bit offset of the resident name table, 0x56 + 24 per icon. For 2728 icons
// that is 65,558, over the maximum of 65,535; for 2727 it is 65,534.
TEST_F(LibraryWriter, TooManyIconsAreRefusedBeforeAnythingIsWritten) {
    const QString file = path("full.icl");
    // Three bytes stand for an earlier file, so any attempt to write before the refusal would be
    // seen.
    ASSERT_TRUE(test::WriteBytes(file, ByteVector{1, 2, 3}));
    test::FillPane(m_pane, std::vector<ByteVector>(2728, BuildDib(FilledDib(32, 32, 1))));
    EXPECT_FALSE(WriteIconLibrary(m_messages, m_pane, file.toStdString()));
    // The 32-bit form holds them, and the message says so.
    EXPECT_EQ(m_messages.ids(), std::vector<int>{kMsgLibraryNeeds32Bit});
    EXPECT_TRUE(m_messages.entries[0].second.find(file.toStdString()) != std::string::npos);
    EXPECT_EQ(ReadBytes(file), (ByteVector{1, 2, 3}));
    EXPECT_EQ(m_pane.Records()[0]->m_nIndex, -1);
    // The refusal comes before the progress is set up, so the pane's total is still zero.
    EXPECT_EQ(m_pane.m_total, 0);
    EXPECT_EQ(test::DirEntries(m_dir.path()), QStringList{"full.icl"});

    // One fewer fits: its resident name table offset is the last that 16 bits hold.
    m_pane.Records().pop_back();
    // The refusal above is still recorded and would spoil the check for no messages at the end.
    m_messages.clear();
    ASSERT_TRUE(WriteIconLibrary(m_messages, m_pane, file.toStdString()));
    EXPECT_EQ(U16(ReadBytes(file), 0x80 + 0x26), 0x56 + 24 * 2727);
    EXPECT_TRUE(m_messages.entries.empty());
}

TEST_F(LibraryWriter, MissingDirectoryShows136AndChangesNothing) {
    test::FillPane(m_pane, {Icon16()});
    EXPECT_FALSE(WriteIconLibrary(m_messages, m_pane, path("no/such/dir/x.icl").toStdString()));
    EXPECT_EQ(m_messages.ids(), std::vector<int>{kMsgCannotCreate});
    // This message is expected with its text unchanged, with no path filled in.
    EXPECT_EQ(m_messages.entries[0].second, MessageText(kMsgCannotCreate));
    // A failed save must not claim the record for a library that does not exist.
    EXPECT_TRUE(m_pane.Records()[0]->m_strFile.empty());
    EXPECT_EQ(m_pane.m_total, 0);
}

#ifdef GLYPH_TEST_HAS_FORK
// Failed saves run in a child: as nobody in a read-only directory, under a file-size limit
// that makes a write fail half-way, or with a close that fails. The child's exit code tells
// what it saw.
class FailedSave : public LibraryWriter {
  protected:
    static constexpr int kSawExpected = 0;

    // The previous file is put in place by the parent, before any limits apply.
    void SetUp() override {
        m_old = ByteVector(3000, 0x5C);
        ASSERT_TRUE(test::WriteBytes(path("old.icl"), m_old));
    }

    // Runs one save under the given limits and returns the child's exit code: 10 if the save
    // succeeded, 11 for a wrong set of messages, 12 if the path is missing from message 138, 13 if
    // a record's origin changed. The code is the child's way to report, as its own test results
    // would not reach the parent.
    int saveInChild(const test::ChildLimits& limits, int expectedMessage,
                    [[maybe_unused]] bool closeFails = false) {
        const QString file = path("old.icl");
        return test::RunInChild(
            [&] {
#ifdef GLYPH_TEST_HAS_FAILING_CLOSE
                // Done inside the child, so the parent's own closes keep working.
                if (closeFails) test::MakeEveryCloseFail();
#endif
                test::RecordingMessages messages;
                IconVectorPane pane;
                // Forty icons take over 30,000 bytes, well past the size limit of 8,192 used
                // below.
                test::FillPane(pane, std::vector<ByteVector>(40, Icon16()));
                if (WriteIconLibrary(messages, pane, file.toStdString())) return 10;
                if (messages.ids() != std::vector<int>{expectedMessage}) return 11;
                if (expectedMessage == kMsgWriteFailed &&
                    messages.entries[0].second.find(file.toStdString()) == std::string::npos)
                    return 12;
                for (const auto& r : pane.Records())
                    if (r->m_nIndex != -1 || !r->m_strFile.empty()) return 13;
                return kSawExpected;
            },
            limits);
    }

    // Checks the directory too, since a temporary file left behind would not change the old one.
    void expectOldFileAlone() {
        EXPECT_EQ(ReadBytes(path("old.icl")), m_old);
        EXPECT_EQ(test::DirEntries(m_dir.path()), QStringList{"old.icl"});
    }

    ByteVector m_old;
};

TEST_F(FailedSave, ReadOnlyDirectoryShows136AndKeepsTheOldFile) {
    // The old file is made writable for everyone, so that the directory is the only thing that can
    // stop the save.
    QFile::setPermissions(path("old.icl"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                               QFile::WriteOther | QFile::ReadGroup |
                                               QFile::WriteGroup);
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                            QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    // The child gives up its rights first, because root is not held back by permission bits.
    EXPECT_EQ(saveInChild({true, std::nullopt}, kMsgCannotCreate), kSawExpected);
    // The owner needs write permission again, or the temporary directory could not be emptied
    // afterwards.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    expectOldFileAlone();
}

// The opposite arrangement: the directory is open to all and only the file is read-only. Replacing
// a file by renaming needs rights to the directory alone, so the writer has to respect the file's
// own permission itself.
TEST_F(FailedSave, ReadOnlyFileShows136AndIsNotReplaced) {
    QFile::setPermissions(path("old.icl"), QFile::ReadOwner | QFile::ReadOther | QFile::ReadGroup);
    QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ReadOther |
                                            QFile::ExeOther | QFile::WriteOther);
    EXPECT_EQ(saveInChild({true, std::nullopt}, kMsgCannotCreate), kSawExpected);
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    expectOldFileAlone();
}

TEST_F(FailedSave, WriteErrorShows138AndKeepsTheOldFile) {
    // The file can be created here and fails once 8,192 bytes are reached, so the message is 138
    // and not 136.
    EXPECT_EQ(saveInChild({false, 8192}, kMsgWriteFailed), kSawExpected);
    expectOldFileAlone();
}

// A file system that writes the data back at close, and fails then.
TEST_F(FailedSave, AFailedCloseShows138AndKeepsTheOldFile) {
#ifndef GLYPH_TEST_HAS_FAILING_CLOSE
    GTEST_SKIP() << "close cannot be made to fail on this platform";
#endif
    // Every write succeeds in this case and the error appears only at close, so the old file may
    // be replaced only after the close has been checked.
    EXPECT_EQ(saveInChild({}, kMsgWriteFailed, true), kSawExpected);
    expectOldFileAlone();
}
#endif

#ifdef __linux__
// A full disk: a tmpfs of 64 KiB, mounted where the system lets us (root); skipped elsewhere.
class FullDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The file system is mounted over the temporary directory itself, so all paths below it
        // lie on the small disk.
        if (mount("tmpfs", m_dir.path().toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here";
        m_mounted = true;
    }
    void TearDown() override {
        // TearDown runs even when SetUp skips, hence the flag. It also runs before m_dir is
        // destroyed, so the directory is no longer a mount point when it is removed.
        if (m_mounted) umount2(m_dir.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

TEST_F(FullDisk, WriteErrorShows138AndKeepsTheOldFile) {
    const QString file = m_dir.filePath("old.icl");
    const ByteVector old(3000, 0x5C);
    // The old file must fit on the disk; its 3,000 bytes leave most of the 64 KiB free, and the
    // save runs out part of the way through.
    ASSERT_TRUE(test::WriteBytes(file, old));
    test::RecordingMessages messages;
    IconVectorPane pane;
    test::FillPane(pane, std::vector<ByteVector>(200, Icon16()));  // about 150 KiB
    EXPECT_FALSE(WriteIconLibrary(messages, pane, file.toStdString()));
    EXPECT_EQ(messages.ids(), std::vector<int>{kMsgWriteFailed});
    EXPECT_EQ(ReadBytes(file), old);
    EXPECT_EQ(test::DirEntries(m_dir.path()), QStringList{"old.icl"});
    EXPECT_EQ(pane.Records()[0]->m_nIndex, -1);
}
#endif

// icoutils' wrestool lists and extracts every icon of what we write.
class WrestoolPeer : public LibraryWriter {
  protected:
    // A skip in SetUp keeps the test body from running at all when the tool is missing.
    void SetUp() override {
        m_wrestool = test::FindTool("wrestool");
        if (m_wrestool.isEmpty()) GTEST_SKIP() << "wrestool (icoutils) is not installed";
    }
    QString m_wrestool;
};

TEST_F(WrestoolPeer, ListsAndExtractsEveryIcon) {
    struct Case {
        const char* name;
        std::size_t count;
        // Builds the image for a position. It stays null for the case without icons, where the
        // loop never calls it.
        std::function<ByteVector(std::size_t)> image;
    };
    const std::vector<Case> cases = {
        {"0 icons", 0, nullptr},
        {"1 icon", 1, [](std::size_t) { return Icon16(); }},
        {"2 icons", 2, [](std::size_t i) { return i ? BuildDib(FilledDib(32, 32, 1)) : Icon16(); }},
        {"3 icons", 3,
         [](std::size_t i) {
             return i == 0   ? BuildDib(FilledDib(48, 48, 32))
                    : i == 1 ? test::MakePngImage(64, 64)
                             : Icon16();
         }},
        {"300 icons", 300, [](std::size_t i) { return Icon16(static_cast<std::uint8_t>(i)); }},
        {"past 1 MiB", 1500,
         [](std::size_t i) { return Sized(Icon16(static_cast<std::uint8_t>(i)), 744 + i % 40); }},
    };
    // The last case varies the sizes from 744 to 783. Forty sizes in a row cover every remainder
    // of the 32-byte unit that a library past 1 MiB uses, so each amount of padding occurs.
    for (const auto& c : cases) {
        std::vector<ByteVector> images;
        for (std::size_t i = 0; i < c.count; ++i) images.push_back(c.image(i));
        const QString file = path("peer.icl");
        write(images, "peer.icl");

        const auto list = test::RunTool(m_wrestool, {"-l", file});
        ASSERT_EQ(list.exitCode, 0) << c.name << list.err.toStdString();
        const QString listing = QString::fromUtf8(list.out);
        // Type 14 is an icon group and type 3 an icon image; both must be listed once per icon.
        EXPECT_EQ(listing.count(QRegularExpression("--type=14 --name=\\d+ ")), c.count) << c.name;
        EXPECT_EQ(listing.count(QRegularExpression("--type=3 --name=\\d+ ")), c.count) << c.name;
        // An empty library only has to be listed without an error, as there is nothing to extract.
        if (c.count == 0) continue;

        // Raw image resources: our bytes followed by the block's padding. Icon groups as
        // .ico files: the group entry's byte count and exactly the record's bytes.
        const QString rawDir = path("raw"), icoDir = path("ico");
        for (const QString& dir : {rawDir, icoDir}) {
            // Files from the previous case have to go, or they would be counted with those of this
            // one.
            QDir(dir).removeRecursively();
            QDir().mkpath(dir);
        }
        ASSERT_EQ(test::RunTool(m_wrestool, {"-x", "--raw", "-t3", "-o", rawDir, file}).exitCode,
                  0);
        ASSERT_EQ(test::RunTool(m_wrestool, {"-x", "-t14", "-o", icoDir, file}).exitCode, 0);
        // Takes the resource number from the end of the file name, between the last underscore and
        // the next dot: a name ending in _14_7.ico gives 7. Two files with the same number would
        // share a key, and the size checks below would notice.
        auto byNumber = [](const QString& dir) {
            std::map<int, QString> files;
            for (const QString& name : test::DirEntries(dir))
                files[name.section('_', -1).section('.', 0, 0).toInt()] = dir + '/' + name;
            return files;
        };
        auto raw = byNumber(rawDir), ico = byNumber(icoDir);
        ASSERT_EQ(raw.size(), c.count) << c.name;
        ASSERT_EQ(ico.size(), c.count) << c.name;
        for (std::size_t k = 0; k < c.count; ++k) {
            const ByteVector& want = images[k];
            // Resources are numbered from 1 while the images are counted from 0.
            const ByteVector got = ReadBytes(raw[static_cast<int>(k + 1)]);
            // The raw block carries its padding, so it may be longer than the image but never
            // shorter.
            ASSERT_GE(got.size(), want.size()) << c.name << " raw " << k;
            EXPECT_TRUE(std::equal(want.begin(), want.end(), got.begin()))
                << c.name << " raw " << k;
            const ByteVector icon = ReadBytes(ico[static_cast<int>(k + 1)]);
            // An icon file with one entry has 6 + 16 = 22 bytes before its image. The reads below
            // need them.
            ASSERT_GE(icon.size(), 22u) << c.name << " ico " << k;
            ASSERT_EQ(U16(icon, 4), 1) << c.name << " ico " << k;
            // Within the entry the byte count is at 8 and the offset at 12, which makes 14 and 18
            // in the file.
            const std::uint32_t bytes = U32(icon, 14), offset = U32(icon, 18);
            ASSERT_EQ(bytes, want.size()) << c.name << " ico " << k;
            ASSERT_LE(offset + bytes, icon.size()) << c.name << " ico " << k;
            EXPECT_TRUE(std::equal(want.begin(), want.end(), icon.begin() + offset))
                << c.name << " ico " << k;
        }
    }
}

}  // namespace
}  // namespace glyph
