// Icons of 16-bit modules and of PE modules, through the loader.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <random>

#include "core/library_writer.h"
#include "core/loader.h"
#include "core/module_reader.h"
#include "support/file_test.h"
#include "support/ne_builder.h"
#include "support/pe_builder.h"
#include "support/recording_messages.h"
#include "support/writer_support.h"

namespace glyph {
namespace {

using platform::Bytes;
using test::BuildDib;
using test::BuildNeModule;
using test::IconGroupBytes;
using test::IconGroupEntryDef;
using test::NeResourceDef;
using test::NeTypeDef;
using test::SeededDib;

// In a 16-bit module's resource table the high bit marks a number rather than a name, so these are
// types 14 (icon group) and 3 (icon image). Resource ids below carry the same bit: 0x8001 is the
// image that a group entry calls 1.
constexpr std::uint16_t kGroups = 0x800E;
constexpr std::uint16_t kImages = 0x8003;

// Builds a group entry for a square image. The colour count follows from the depth: 1 bit gives 2,
// 4 bits give 16, and other depths give 0. The size is cut to one byte, so tests with images too
// large for that pass 0 instead.
IconGroupEntryDef GroupEntry(int size, int bits, std::uint16_t id) {
    const std::uint8_t colours = bits == 1 ? 2 : bits == 4 ? 16 : 0;
    return {static_cast<std::uint8_t>(size),
            static_cast<std::uint8_t>(size),
            colours,
            1,
            static_cast<std::uint16_t>(bits),
            0,
            id};
}

// Gives each test a fresh pane, a temporary directory and a message recorder. Many tests end by
// demanding that the recorder is empty, because a module that yields few icons or none must not
// bother the user with a message.
class ModuleLoader : public test::FileTest {
  protected:
    // The image bytes of each record, without the block padding a module adds.
    static Bytes Prefix(const CIconEntry& e, std::size_t n) {
        // The length is capped by m_nSize, so a record shorter than expected yields fewer bytes
        // and compares unequal instead of being read past its end.
        return Bytes(e.Bits().begin(), e.Bits().begin() + std::min<std::size_t>(n, e.m_nSize));
    }
    test::RecordingMessages m_messages;
    IconVectorPane m_pane;
};

// The type blocks may stand in either order in the file, so the loader can't rely on having met
// the images before the groups that name them. Both orders must give the same two records in group
// order.
TEST_F(ModuleLoader, GroupsBeforeOrAfterImagesGiveTheSameRecords) {
    const Bytes a = BuildDib(SeededDib(32, 32, 4, 1)), b = BuildDib(SeededDib(32, 32, 1, 2));
    const NeTypeDef groups{kGroups,
                           {{0x8001, IconGroupBytes({GroupEntry(32, 4, 1)})},
                            {0x8002, IconGroupBytes({GroupEntry(32, 1, 2)})}}};
    const NeTypeDef images{kImages, {{0x8001, a}, {0x8002, b}}};
    for (const bool groupsFirst : {true, false}) {
        // The pane is shared by both passes; without this the second pass would find four records
        // instead of two.
        m_pane.RemoveAllIcons();
        const auto module =
            groupsFirst ? BuildNeModule({groups, images}) : BuildNeModule({images, groups});
        const QString path = write(groupsFirst ? "g.icl" : "i.icl", module.bytes);
        EXPECT_EQ(CountModuleIcons(m_messages, path.toStdString()), 2);
        EXPECT_EQ(LoadIcons(m_messages, m_pane, path.toStdString(), false), 2) << groupsFirst;
        ASSERT_EQ(m_pane.m_records.size(), 2u);
        EXPECT_EQ(Prefix(*m_pane.m_records[0], a.size()), a);
        EXPECT_EQ(Prefix(*m_pane.m_records[1], b.size()), b);
        // The index is the group's position counted from 0, not its resource id, which is 2 here.
        EXPECT_EQ(m_pane.m_records[1]->m_nIndex, 1);
        EXPECT_EQ(m_pane.m_records[1]->m_strFile, path.toStdString());
    }
    EXPECT_TRUE(m_messages.entries.empty());
}

// Picks one image out of a group by display depth. A 1-bit display gets the 2-colour image
// wherever it stands in the group, and a 4-bit display gets the 16-colour one. Among entries of
// equal depth the first wins whatever its size, so 16x16 beats the 32x32 that follows it.
TEST_F(ModuleLoader, ColourRuleFollowsTheDisplay) {
    const Bytes mono = BuildDib(SeededDib(32, 32, 1, 3)),
                colour = BuildDib(SeededDib(32, 32, 4, 4)),
                small = BuildDib(SeededDib(16, 16, 4, 5));
    struct Case {
        const char* name;
        std::vector<IconGroupEntryDef> group;
        int depth;
        const Bytes* expected;
    };
    const Case cases[] = {
        {"2 then 16 colours, colour display",
         {GroupEntry(32, 1, 1), GroupEntry(32, 4, 2)},
         4,
         &colour},
        {"2 then 16 colours, monochrome", {GroupEntry(32, 1, 1), GroupEntry(32, 4, 2)}, 1, &mono},
        {"16 then 2 colours, monochrome", {GroupEntry(32, 4, 2), GroupEntry(32, 1, 1)}, 1, &mono},
        {"16x16 first keeps the tie", {GroupEntry(16, 4, 3), GroupEntry(32, 4, 2)}, 32, &small},
    };
    // The ids 1 to 3 used in the groups above refer to these images in this order. The images
    // differ in content, so the bytes that come back tell which entry was chosen.
    const NeTypeDef images{kImages, {{0x8001, mono}, {0x8002, colour}, {0x8003, small}}};
    for (const auto& c : cases) {
        const QString path = write(
            "c.icl", BuildNeModule({{kGroups, {{0x8001, IconGroupBytes(c.group)}}}, images}).bytes);
        auto block = ReadModuleIcon(m_messages, path.toStdString(), 0, c.depth);
        ASSERT_TRUE(block) << c.name;
        // Only the expected length is compared, since the block read from a 16-bit module may end
        // in padding.
        EXPECT_EQ(Bytes(block->bits.get(), block->bits.get() + c.expected->size()), *c.expected)
            << c.name;
    }
}

// The first group names image 9, which the module doesn't hold. It gives no record and no message,
// yet it still uses up index 0, so the second group's record keeps index 1 and goes on pointing at
// its own place in the file.
TEST_F(ModuleLoader, MissingImageSkipsItsIndexButKeepsTheNumbering) {
    const Bytes a = BuildDib(SeededDib(32, 32, 4, 6));
    const auto module = BuildNeModule({{kGroups,
                                        {{0x8001, IconGroupBytes({GroupEntry(32, 4, 9)})},
                                         {0x8002, IconGroupBytes({GroupEntry(32, 4, 1)})}}},
                                       {kImages, {{0x8001, a}}}});
    const QString path = write("m.icl", module.bytes);
    EXPECT_EQ(LoadIcons(m_messages, m_pane, path.toStdString(), false), 1);
    ASSERT_EQ(m_pane.m_records.size(), 1u);
    EXPECT_EQ(m_pane.m_records[0]->m_nIndex, 1);
    EXPECT_TRUE(m_messages.entries.empty());
}

TEST_F(ModuleLoader, ImagesOfSixtyFourKilobytesAndPngImagesAreKept) {
    const Bytes big = BuildDib(SeededDib(128, 128, 32, 7));
    // 40 header bytes, 65536 pixel bytes and a 2048-byte mask make 67624, so a length kept in 16
    // bits would wrap to 2088. The assertion guards the premise: a smaller image would make this
    // test pass without proving anything.
    ASSERT_GT(big.size(), 65536u);
    // Just the PNG signature and the start of the header chunk, filled up with zeros. It could not
    // be drawn, but that is enough here because loading keeps the bytes and does not decode them.
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    png.resize(64, 0);
    const auto module = BuildNeModule({{kGroups,
                                        {{0x8001, IconGroupBytes({GroupEntry(128, 32, 1)})},
                                         {0x8002, IconGroupBytes({GroupEntry(0, 32, 2)})}}},
                                       {kImages, {{0x8001, big}, {0x8002, png}}}});
    const QString path = write("big.icl", module.bytes);
    // An assertion, because the lines below index both records.
    ASSERT_EQ(LoadIcons(m_messages, m_pane, path.toStdString(), false), 2);
    EXPECT_EQ(Prefix(*m_pane.m_records[0], big.size()), big);
    EXPECT_EQ(Prefix(*m_pane.m_records[1], png.size()), png);
}

// Goes the whole way round: the pane is written as a 16-bit library, counted, and loaded into a
// second pane. The records come back longer than the images that went in, because the loader keeps
// the whole resource block, padding included.
TEST_F(ModuleLoader, LibraryWrittenByUsReadsBackWithItsPadding) {
    IconVectorPane source;
    std::vector<Bytes> images = {BuildDib(SeededDib(32, 32, 4, 1)),
                                 BuildDib(SeededDib(32, 32, 1, 2)),
                                 BuildDib(SeededDib(32, 32, 4, 3))};
    test::FillPane(source, images);
    const QString path = m_dir.filePath(QStringLiteral("three.icl"));
    ASSERT_TRUE(WriteIconLibrary(m_messages, source, path.toStdString()));
    EXPECT_EQ(CountIcons(m_messages, path.toStdString()), 3);
    ASSERT_EQ(LoadIcons(m_messages, m_pane, path.toStdString(), false), 3);
    for (std::size_t k = 0; k < 3; ++k) {
        const auto& r = *m_pane.m_records[k];
        EXPECT_EQ(r.m_nIndex, static_cast<int>(k));
        // The padding runs from 1 to 16 bytes and is never absent: 744 leaves 8 over a multiple of
        // 16 and gets 8 more, while 304 is a multiple already and gets a full 16.
        EXPECT_EQ(r.m_nSize,
                  images[k].size() + 16 - images[k].size() % 16);  // 744 -> 752, 304 -> 320
        EXPECT_EQ(Prefix(r, images[k].size()), images[k]);
        // Whatever follows the image must be zeros, so no stray bytes reach the file through the
        // padding.
        EXPECT_TRUE(std::all_of(r.Bits().begin() + images[k].size(), r.Bits().end(),
                                [](auto b) { return b == 0; }));
    }
}

// A library replaced by another of the same size and time is read afresh at the next load.
TEST_F(ModuleLoader, AReplacedLibraryIsReadAfreshWhateverItsSizeAndTime) {
    const Bytes colour = BuildDib(SeededDib(32, 32, 4, 1)),
                mono = BuildDib(SeededDib(32, 32, 1, 2));
    // Makes a two-group library whose group entries state the depth of the image they name, so
    // that swapping the images needs the depths swapped too.
    auto library = [&](const Bytes& first, const Bytes& second, int bits1, int bits2) {
        return BuildNeModule({{kGroups,
                               {{0x8001, IconGroupBytes({GroupEntry(32, bits1, 1)})},
                                {0x8002, IconGroupBytes({GroupEntry(32, bits2, 2)})}}},
                              {kImages, {{0x8001, first}, {0x8002, second}}}})
            .bytes;
    };
    // Both files hold the same two images in opposite order, which makes their sizes equal and
    // their contents different.
    const Bytes a = library(colour, mono, 4, 1), b = library(mono, colour, 1, 4);
    ASSERT_EQ(a.size(), b.size());
    const QString path = write("swap.icl", a);
    // The time is noted before the file is overwritten and put back afterwards. With size and time
    // both unchanged, a loader that kept old contents on the strength of either would return the
    // first library's images here.
    const QDateTime stamp = QFileInfo(path).lastModified();
    ASSERT_EQ(LoadIcons(m_messages, m_pane, path.toStdString(), false), 2);
    ASSERT_TRUE(test::WriteBytes(path, b));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();
    // A new pane, so that records of the first load can't be mistaken for those of the second.
    IconVectorPane again;
    ASSERT_EQ(LoadIcons(m_messages, again, path.toStdString(), false), 2);
    EXPECT_EQ(Prefix(*again.m_records[0], mono.size()), mono);
    EXPECT_EQ(Prefix(*again.m_records[1], colour.size()), colour);
}

// Icon groups that all name one large image cost a copy each; the copies a file may cost
// are bounded, past which its reading ends silently.
TEST_F(ModuleLoader, GroupsSharingOneLargeImageCostBoundedMemory) {
    // Exactly 1081384 bytes: 40 for the header, 1048576 for the pixels and 32768 for the mask. A
    // thousand full copies would come to more than 1 GB from a file of a few megabytes at most.
    const Bytes image = BuildDib(SeededDib(512, 512, 32, 3));  // about 1 MiB
    std::vector<test::NeResourceDef> groups;
    for (std::uint16_t g = 0; g < 1000; ++g)
        groups.emplace_back(static_cast<std::uint16_t>(0x8001 + g),
                            IconGroupBytes({GroupEntry(0, 32, 1)}));
    test::NeOptions options;
    // The resource table counts offsets and lengths in units of 1 << alignShift bytes and has 16
    // bits for each. With units of 512 bytes the image takes 2113 of them, which fits easily;
    // units of 16 bytes would need more than 65535.
    options.alignShift = 9;
    const auto module = BuildNeModule({{kGroups, groups}, {kImages, {{0x8001, image}}}}, options);
    const QString path = write("shared.icl", module.bytes);
    const int made = LoadIcons(m_messages, m_pane, path.toStdString(), false);
    // The two bounds together say that reading stops part way: some records are made and kept, but
    // not one for each of the 1000 groups.
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 1000);
    std::uint64_t total = 0;
    for (const auto& r : m_pane.m_records) total += r->m_nSize;
    // The allowance is twice the file's size plus 64 MiB, so it grows with honest large files
    // while a small file that repeats one image stays bounded. Here that is room for well under a
    // hundred copies.
    EXPECT_LE(total, 2 * module.bytes.size() + (64ull << 20));
    EXPECT_TRUE(m_messages.entries.empty());
}

// Three ways of not being a usable module: no resource table, another signature than the 16-bit
// one, and ten zero bytes, too few for even the leading DOS header. Counting, reading one icon and
// loading all must each give nothing, without a message.
TEST_F(ModuleLoader, NotAModuleOrNoResourcesGivesNothingSilently) {
    test::NeOptions noTable;
    noTable.noResourceTable = true;
    test::NeOptions wrongSig;
    wrongSig.signature = {'L', 'E'};
    const NeTypeDef groups{kGroups, {{0x8001, IconGroupBytes({GroupEntry(32, 4, 1)})}}};
    for (const auto& bytes : {BuildNeModule({groups}, noTable).bytes,
                              BuildNeModule({groups}, wrongSig).bytes, Bytes(10, 0)}) {
        const QString path = write("n.dll", bytes);
        EXPECT_EQ(CountModuleIcons(m_messages, path.toStdString()), 0);
        EXPECT_FALSE(ReadModuleIcon(m_messages, path.toStdString(), 0));
        EXPECT_EQ(LoadIcons(m_messages, m_pane, path.toStdString(), false), 0);
    }
    EXPECT_TRUE(m_messages.entries.empty());
}

// Every truncation and random damage of a module: a clean result, never a crash or hang.
TEST_F(ModuleLoader, SurvivesTruncationAndCorruption) {
    const auto module =
        BuildNeModule({{kGroups,
                        {{0x8001, IconGroupBytes({GroupEntry(32, 1, 1), GroupEntry(32, 4, 2)})},
                         {0x8002, IconGroupBytes({GroupEntry(16, 4, 3)})}}},
                       {kImages,
                        {{0x8001, BuildDib(SeededDib(32, 32, 1))},
                         {0x8002, BuildDib(SeededDib(32, 32, 4))},
                         {0x8003, BuildDib(SeededDib(16, 16, 4))}}}});
    const QString path = m_dir.filePath(QStringLiteral("t.icl"));
    // Writes the bytes over the same path and loads them into a pane of their own. The assertion
    // inside leaves only this lambda when it fails, not the test around it.
    auto load = [&](const Bytes& b) {
        ASSERT_TRUE(test::WriteBytes(path, b));
        IconVectorPane pane;
        LoadIcons(m_messages, pane, path.toStdString(), false);
        // A damaged table can state any length, but a record must never claim more bytes than the
        // file has.
        for (const auto& r : pane.m_records) EXPECT_LE(r->m_nSize, b.size());
    };
    // Tries the lengths 0, 3, 6 and so on below the full size, so the empty file and cuts inside
    // the headers are among them.
    for (std::size_t n = 0; n < module.bytes.size(); n += 3)
        load(Bytes(module.bytes.begin(), module.bytes.begin() + n));
    // The fixed seed makes the damage the same on each run, so a failure can be repeated.
    std::mt19937 rng(77);
    for (int i = 0; i < 2000; ++i) {
        // Each round starts from the intact module; damage that piled up would soon leave nothing
        // but files refused at the first check.
        Bytes b = module.bytes;
        // Damage mostly the headers and table, where the walker lives.
        const std::size_t span = (i % 2) ? 0x140 : b.size();
        // Overwrites three bytes at random places. Odd rounds keep to the first 0x140 bytes, even
        // rounds range over the whole file, image data included.
        for (int f = 0; f < 3; ++f) b[rng() % span] = static_cast<std::uint8_t>(rng());
        load(b);
    }
}

// PE modules: one record per icon group in directory order, whatever the stop button says.
class PeLoader : public ModuleLoader {
  protected:
    // GLYPH_FIXTURES must be defined by the build as a string literal, since it is joined to the
    // text beside it when compiled.
    static QString Fixture(const char* name) {
        return QStringLiteral(GLYPH_FIXTURES "/pe/") + QLatin1String(name);
    }
};

TEST_F(PeLoader, FiveGroupsGiveFiveRecordsInDirectoryOrder) {
    const QString dll = Fixture("icons32.dll");
    m_pane.m_bCancel = true;  // not looked at on this road
    EXPECT_EQ(CountIcons(m_messages, dll.toStdString()), 5);
    ASSERT_EQ(LoadIcons(m_messages, m_pane, dll.toStdString(), false), 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(m_pane.m_records[k]->m_nIndex, k);
        EXPECT_EQ(m_pane.m_records[k]->m_strFile, dll.toStdString());
        // Loading keeps bytes only; the picture is made when something shows it.
        EXPECT_FALSE(m_pane.m_records[k]->IsIconMade()) << k;
        // GetIcon has to come after the IsIconMade check above, because asking for the icon is
        // what makes the picture.
        EXPECT_FALSE(m_pane.m_records[k]->GetIcon().isNull()) << k;
    }
    // The pane is stepped once for each record, which the taking pane further down relies on.
    EXPECT_EQ(m_pane.m_steps, 5);
}

TEST_F(PeLoader, LibraryWithoutGroupsGivesNothingSilently) {
    EXPECT_EQ(LoadIcons(m_messages, m_pane, Fixture("noicons.dll").toStdString(), false), 0);
    EXPECT_TRUE(m_pane.m_records.empty());
    EXPECT_TRUE(m_messages.entries.empty());
}

TEST_F(PeLoader, SixtyFourBitModuleWithPngImage) {
    ASSERT_EQ(LoadIcons(m_messages, m_pane, Fixture("icons64.dll").toStdString(), false), 2);
    // A load that merely kept bytes would pass the count above; asking for the icon also requires
    // that each image can be drawn.
    for (const auto& r : m_pane.m_records) EXPECT_FALSE(r->GetIcon().isNull());
}

// A pane that takes each record away as it arrives, as a listing does, sees every record of
// every road once and in order, as a pane that keeps them does.
TEST_F(PeLoader, APaneTakingEachRecordAsItComesSeesThemAll) {
    const Bytes a = BuildDib(SeededDib(32, 32, 4, 1)), b = BuildDib(SeededDib(32, 32, 1, 2));
    const auto ne = test::BuildNeModule(
        {{kGroups,
          {{0x8001, IconGroupBytes({GroupEntry(32, 4, 1)})},
           {0x8002, IconGroupBytes({GroupEntry(32, 1, 2), GroupEntry(16, 4, 1)})}}},
         {kImages, {{0x8001, a}, {0x8002, b}}}});
    const QString files[] = {Fixture("icons32.dll"), Fixture("icons64.dll"),
                             write("two.icl", ne.bytes)};
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        IconVectorPane kept;
        LoadIcons(m_messages, kept, file.toStdString(), false);
        // Without records the comparison below would hold for two empty lists and prove nothing.
        ASSERT_FALSE(kept.m_records.empty());

        IconVectorPane taking;
        IconRecords taken;
        // The step must come after the record is in the pane and before the next is added. Finding
        // exactly one record shows both. The record is moved out, and the emptied slot is then
        // cleared so that the next call finds one again.
        taking.onStep = [&](IconVectorPane& p) {
            ASSERT_EQ(p.m_records.size(), 1u);
            taken.push_back(std::move(p.m_records.back()));
            p.m_records.clear();
        };
        // The taking pane is empty at the end, so the result has to be a count of the records made
        // and can't be read off the pane's final size.
        EXPECT_EQ(LoadIcons(m_messages, taking, file.toStdString(), false),
                  static_cast<int>(kept.m_records.size()));
        ASSERT_EQ(taken.size(), kept.m_records.size());
        for (std::size_t i = 0; i < taken.size(); ++i) {
            EXPECT_EQ(taken[i]->m_nIndex, kept.m_records[i]->m_nIndex);
            EXPECT_TRUE(taken[i]->IsSameImage(*kept.m_records[i])) << i;
        }
    }
    EXPECT_TRUE(m_messages.entries.empty());
}

// An image that is neither a bitmap image nor a PNG would be lost when the pane is saved as
// a library and read again: its group is passed over, and the others keep their numbers.
TEST_F(PeLoader, AGroupWhoseImageALibraryCannotHoldIsPassedOver) {
    const Bytes a = BuildDib(SeededDib(32, 32, 4, 1)), c = BuildDib(SeededDib(32, 32, 1, 3));
    // As long as a real 32x32 image in 16 colours, but filled with one value, so it has neither a
    // bitmap header nor a PNG signature. The size alone must not let it through.
    Bytes notAnImage(744, 0x5A);
    const auto module = test::BuildPeImage(
        test::PeResourceSection(test::PeIconTypes({{test::IcoEntry(a, 32, 32, 4)},
                                                   {test::IcoEntry(notAnImage, 32, 32, 4)},
                                                   {test::IcoEntry(c, 32, 32, 1)}})));
    const QString dll = write("three.dll", module);
    ASSERT_EQ(LoadIcons(m_messages, m_pane, dll.toStdString(), false), 2);
    EXPECT_EQ(m_pane.m_records[0]->m_nIndex, 0);
    // Index 1 belongs to the group passed over, so the third group's record stays 2.
    EXPECT_EQ(m_pane.m_records[1]->m_nIndex, 2);
    EXPECT_EQ(Prefix(*m_pane.m_records[1], c.size()), c);

    const QString library = m_dir.filePath("three.icl");
    ASSERT_TRUE(WriteIconLibrary(m_messages, m_pane, library.toStdString()));
    IconVectorPane back;
    ASSERT_EQ(LoadIcons(m_messages, back, library.toStdString(), false), 2);
    for (int i = 0; i < 2; ++i) {
        // The records read back from the 16-bit library carry padding, so only the length of the
        // record that was saved is compared.
        EXPECT_EQ(Prefix(*back.m_records[i], m_pane.m_records[i]->m_nSize),
                  Prefix(*m_pane.m_records[i], m_pane.m_records[i]->m_nSize));
    }
    EXPECT_TRUE(m_messages.entries.empty());
}

// Peer check: each record holds exactly the RT_ICON resource wrestool extracts for it.
TEST_F(PeLoader, RecordsEqualWhatWrestoolExtracts) {
    const QString wrestool = QStandardPaths::findExecutable(QStringLiteral("wrestool"));
    if (wrestool.isEmpty()) GTEST_SKIP() << "wrestool (icoutils) is not installed";
    for (const char* name : {"icons32.dll", "icons64.dll"}) {
        IconVectorPane pane;
        const QString dll = Fixture(name);
        LoadIcons(m_messages, pane, dll.toStdString(), false);
        QProcess list;
        list.start(wrestool, {QStringLiteral("-l"), QStringLiteral("--type=14"), dll});
        ASSERT_TRUE(list.waitForFinished());
        const auto lines =
            QString::fromUtf8(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // The tool lists one line for each icon group, which must match one record for each group.
        EXPECT_EQ(static_cast<std::size_t>(lines.size()), pane.m_records.size()) << name;
        // Every record is one of the module's RT_ICON resources, byte for byte.
        QProcess icons;
        icons.start(wrestool,
                    {QStringLiteral("-x"), QStringLiteral("--raw"), QStringLiteral("--type=3"),
                     QStringLiteral("-o"), m_dir.path(), dll});
        ASSERT_TRUE(icons.waitForFinished());
        QStringList extracted =
            QDir(m_dir.path()).entryList({QStringLiteral("*_3_*")}, QDir::Files);
        ASSERT_FALSE(extracted.isEmpty());
        for (const auto& r : pane.m_records) {
            // The extracted files are not matched to records by name; it is enough that one of
            // them equals the record. The whole record is compared, since images from these
            // modules come without padding.
            bool found = false;
            for (const QString& f : extracted) {
                QFile file(m_dir.filePath(f));
                file.open(QIODevice::ReadOnly);
                const QByteArray data = file.readAll();
                found |=
                    Bytes(data.begin(), data.end()) == Bytes(r->Bits().begin(), r->Bits().end());
            }
            EXPECT_TRUE(found) << name;
        }
        // Both modules are extracted into the same directory, so the files of the first must go
        // before the second is checked, or its records could match them.
        for (const QString& f : extracted) QFile::remove(m_dir.filePath(f));
    }
}

}  // namespace
}  // namespace glyph
