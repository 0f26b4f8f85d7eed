/*
 * Checks the reader of 16-bit module resource tables and the icon look-up built on it. Most tests
 * describe types and resources, let the builder turn them into module bytes, write these to a
 * temporary file and read the table back through an input file. What comes back is compared with
 * the description, with the block offsets the builder reports, or with what wrestool extracts.
 * Damaged and cut copies go through the same reading and the path-based icon calls, while the
 * look-up test at the end fills a table by hand and needs no file.
 */
#include "platform/ne_module.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstring>

#include "platform/best_icon.h"
#include "platform/extract_icon.h"
#include "support/ne_builder.h"
#include "support/pe_test_tools.h"
#include "support/test_files.h"

using namespace glyph::test;
using platform::Bytes;
using platform::NeResourceTable;

namespace {

Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }

// Gives each test a temporary folder of its own, so modules written by one test are not seen by
// another. Reading goes through a real file because the table reader takes an open input file, not
// bytes.
class NeFiles : public testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so no test writes to a folder that
    // was not made.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Writing again under the same name replaces the earlier module, and most tests use the
    // default name. The check is EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    QString write(const Bytes& bytes, const char* name = "module.icl") {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    // A file that does not open and a file without a table both come back as nullopt. The input
    // file is closed when this returns, so what the tests look at afterwards is the table alone.
    std::optional<NeResourceTable> read(const Bytes& bytes) {
        platform::InputFile f;
        if (!f.open(write(bytes).toStdString())) return std::nullopt;
        return platform::ReadNeResourceTable(f);
    }

    QTemporaryDir m_dir;
};

// Strings, icon groups, icon images and a named type (its id the offset of a counted
// string after the table), in that order.
std::vector<NeTypeDef> MixedTypes(std::uint16_t namedTypeOffset) {
    // The first of the two icon types is the groups and the second the images, which gives the
    // order strings, groups, images, named type.
    auto icons = NeIconTypes({{{32, 32, 4}, {32, 32, 8}}, {{16, 16, 4}}});
    return {NeTypeDef(0x8006, {NeResourceDef(0x8001, Text("strings"))}), icons[0], icons[1],
            NeTypeDef(namedTypeOffset, {NeResourceDef(0x8007, Text("named"), 0x0C50)})};
}

TEST_F(NeFiles, ReadsEveryTypeInFileOrderAtAnyAlignmentShift) {
    // The shift sets the unit in which the table counts offsets and lengths: 1 byte at shift 0, 16
    // at 4, 512 at 9 and 4,096 at 12.
    for (const std::uint16_t shift : {0, 1, 4, 9, 12}) {
        SCOPED_TRACE(testing::Message() << "shift " << shift);
        // The named type's string goes right after the table: 2 + 4 type entries + 6 name
        // entries + the closing 0.
        const std::uint16_t namedAt = 2 + 4 * 8 + 6 * 12 + 2;
        NeOptions options;
        options.alignShift = shift;
        options.tableTail = {5, 'M', 'Y', 'R', 'E', 'S'};
        const auto types = MixedTypes(namedAt);
        const NeModuleBytes m = BuildNeModule(types, options);
        const auto table = read(m.bytes);
        ASSERT_TRUE(table);
        EXPECT_TRUE(table->complete);
        EXPECT_EQ(table->alignShift, shift);
        ASSERT_EQ(table->types.size(), types.size());
        const std::uint64_t unit = std::uint64_t{1} << shift;
        for (std::size_t t = 0; t < types.size(); ++t) {
            const auto& got = table->types[t];
            EXPECT_EQ(got.typeId, types[t].id);
            // The count is the number the type entry states and the entries are what was read. In
            // an undamaged table the two agree, so both are held against the description.
            EXPECT_EQ(got.count, types[t].resources.size());
            ASSERT_EQ(got.entries.size(), types[t].resources.size());
            for (std::size_t r = 0; r < got.entries.size(); ++r) {
                const auto& want = types[t].resources[r];
                EXPECT_EQ(got.entries[r].offset, m.blockOffsets[t][r]);
                // Lengths are stored in whole units, so a resource's length comes back rounded up.
                // The 7 bytes of "strings" give 7 at shift 0, 16 at shift 4 and 512 at shift 9.
                EXPECT_EQ(got.entries[r].length, (want.bytes.size() + unit - 1) / unit * unit);
                EXPECT_EQ(got.entries[r].flags, want.flags);
                EXPECT_EQ(got.entries[r].id, want.id);
                // The bytes at the entry are the resource.
                EXPECT_TRUE(std::equal(
                    want.bytes.begin(), want.bytes.end(),
                    m.bytes.begin() + static_cast<std::ptrdiff_t>(got.entries[r].offset)));
            }
        }
    }
}

TEST_F(NeFiles, ComputesByteOffsetsInSixtyFourBits) {
    // The resource has no bytes; its two block fields are set by hand to the largest value 16 bits
    // hold. The reader must report where the table places a block without reading the block
    // itself.
    NeResourceDef far(0x8001, {});
    far.blockOffset = 0xFFFF;
    far.blockLength = 0xFFFF;
    NeOptions options;
    options.storedShift = 15;
    const auto table = read(BuildNeModule({NeTypeDef(0x8003, {far})}, options).bytes);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->types.size(), 1u);
    // 65,535 units of 32,768 bytes are 2,147,450,880 bytes. Shifted within the 16 bits of the
    // stored field, the same value would come out as 32,768.
    EXPECT_EQ(table->types[0].entries[0].offset, std::uint64_t{0xFFFF} << 15);
    EXPECT_EQ(table->types[0].entries[0].length, std::uint64_t{0xFFFF} << 15);
}

TEST_F(NeFiles, FilesWithoutAnNeResourceTableGiveNothing) {
    NeOptions le;
    le.signature = {'L', 'E'};
    NeOptions noTable;
    noTable.noResourceTable = true;
    NeOptions far;
    far.newHeaderOffset = 0x40;
    Bytes headerPastEnd = BuildNeModule({}, far).bytes;
    // Overwrites the DOS header's field for the place of the new header, so that it names a byte
    // about 2 GB into a small file.
    platform::SetU32(headerPastEnd, 0x3C, 0x7FFFFFF0);
    const Bytes empty = BuildNeModule({}).bytes;
    Bytes pe;
    ASSERT_TRUE(platform::ReadWholeFile(PeFixture("icons32.dll").toStdString(), pe));
    // These files must give no table at all, unlike the damaged ones in the next test, which give
    // a table marked incomplete. The short DOS header has 0x3E = 62 bytes, so the four-byte field
    // at 0x3C is itself cut in half.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"short DOS header", Bytes(0x3E, 0)},
        {"new header past the end", headerPastEnd},
        {"LE signature", BuildNeModule(NeIconTypes({{NeIconImageDef{}}}), le).bytes},
        {"no resource table", BuildNeModule(NeIconTypes({{NeIconImageDef{}}}), noTable).bytes},
        {"NE header cut short", Bytes(empty.begin(), empty.begin() + 0x80 + 40)},
        {"PE module", pe},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(read(c.bytes));
    }
    // The DOS signature plays no part.
    Bytes noMz = BuildNeModule(NeIconTypes({{NeIconImageDef{}}})).bytes;
    // Turns the first two bytes into "ZM"; the reader must still reach the table through the field
    // at 0x3C and find both icon types.
    noMz[0] = 'Z';
    noMz[1] = 'M';
    const auto table = read(noMz);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->types.size(), 2u);
}

TEST_F(NeFiles, DamagedTablesKeepTheWholeTypesBeforeTheDamage) {
    auto types = NeIconTypes({{{32, 32, 4}}, {{32, 32, 8}}});
    auto overCount = types;
    // The second type claims 60,000 entries of 12 bytes, 720,000 bytes in all, far more than the
    // file holds. The first type is whole and stays, hence one type kept.
    overCount[1].countField = 60000;
    NeOptions badShift;
    // Changes the shift that is written into the table and leaves the layout of the blocks alone.
    // A shift of 16 is one above the largest accepted, and no type is kept.
    badShift.storedShift = 16;
    NeOptions unclosed;
    unclosed.closeTable = false;
    NeOptions tablePastEnd;
    // The table would start at byte 65,520, behind the end of this small file. The NE header is
    // still good, so the result is an empty, incomplete table and not nullopt.
    tablePastEnd.resourceTableOffset = 0xFFF0;
    // Types without resources take 8 bytes each, so the walk has 40,000 bytes of well-formed
    // entries before it and is stopped by their number alone.
    const std::vector<NeTypeDef> manyTypes(5000, NeTypeDef(0x8010, {}));
    const struct {
        const char* what;
        Bytes bytes;
        std::size_t types;  // kept
    } cases[] = {
        {"count past the data", BuildNeModule(overCount).bytes, 1},
        {"shift above 15", BuildNeModule(types, badShift).bytes, 0},
        // Empty types have no blocks: the file ends one byte after the last type entry.
        {"no closing type", BuildNeModule({NeTypeDef(0x800E, {})}, unclosed).bytes, 1},
        {"table past the end", BuildNeModule(types, tablePastEnd).bytes, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto table = read(c.bytes);
        ASSERT_TRUE(table);
        EXPECT_FALSE(table->complete);
        EXPECT_EQ(table->types.size(), c.types);
        // A type is kept whole or not at all: one whose entries break off must not appear with
        // fewer entries than its count says.
        for (std::size_t t = 0; t < table->types.size(); ++t) {
            EXPECT_EQ(table->types[t].entries.size(), table->types[t].count);
        }
    }
    // Thousands of types are no module's: the walk gives up before the end.
    const auto many = read(BuildNeModule(manyTypes).bytes);
    ASSERT_TRUE(many);
    EXPECT_FALSE(many->complete);
    // The exact limit is left open; what matters is that the walk ends early and reports the table
    // as incomplete.
    EXPECT_LT(many->types.size(), manyTypes.size());
}

TEST_F(NeFiles, ReadsTheTableOfTenThousandIcons) {
    // All groups share one block and all images another: the table is what is read here.
    constexpr std::uint16_t kIcons = 10000;
    NeTypeDef groups(0x800E, {NeResourceDef(0x8001, IconGroupBytes({IconGroupEntryDef{}}))});
    NeTypeDef images(0x8003, {NeResourceDef(0x8001, BuildDib(SeededDib(32, 32, 4)))});
    NeOptions options;
    options.alignShift = 12;  // the blocks lie beyond the 240 KB table
    // Starts at 1 because entry 0 of both types carries the real bytes. The identifiers run from
    // 0x8001 to 0x8000 + 10,000, which still fits 16 bits.
    for (std::uint16_t i = 1; i < kIcons; ++i) {
        for (auto* t : {&groups, &images}) {
            NeResourceDef shared(static_cast<std::uint16_t>(0x8001 + i), {});
            shared.blockOffset = 0;  // filled in below
            t->resources.push_back(shared);
        }
    }
    // Lay out once to learn where the first blocks land, then point every entry at them.
    const NeModuleBytes first = BuildNeModule({groups, images}, options);
    for (auto [t, type] : {std::pair{0, &groups}, std::pair{1, &images}}) {
        // The table stores offsets in units of 4,096 bytes at shift 12, so a block at byte 0x3C000
        // is written as unit 0x3C.
        const auto units = static_cast<std::uint16_t>(first.blockOffsets[t][0] >> 12);
        for (std::size_t r = 1; r < type->resources.size(); ++r) {
            type->resources[r].blockOffset = units;
            type->resources[r].blockLength = 1;
        }
    }
    // The second layout must put the two real blocks where the first one did. It does, since only
    // fields inside existing entries changed and the table kept its size; the offset check on the
    // last image below relies on this.
    const auto table = read(BuildNeModule({groups, images}, options).bytes);
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->complete);
    ASSERT_EQ(table->types.size(), 2u);
    EXPECT_EQ(table->types[0].entries.size(), kIcons);
    EXPECT_EQ(table->types[1].entries.back().id, 0x8000 + kIcons);
    EXPECT_EQ(table->types[1].entries.back().offset, first.blockOffsets[1][0]);
    // Counts in the file that the read above left under the fixture's default name, so it has to
    // come after that read.
    EXPECT_EQ(platform::ExtractIconCount(m_dir.filePath("module.icl").toStdString()), kIcons);
}

// --- Peer check: wrestool finds the same groups and images in our NE modules ---------------

TEST_F(NeFiles, GroupsAndChosenImagesMatchWrestool) {
    if (!HaveTool("wrestool")) GTEST_SKIP() << "wrestool (icoutils) not installed";
    // Three groups of three, one and two images, so that the look-up has a choice to make in the
    // first and the last.
    const auto groups = std::vector<std::vector<NeIconImageDef>>{
        {{16, 16, 4}, {32, 32, 4}, {32, 32, 8}}, {{48, 48, 32}}, {{32, 32, 1}, {32, 32, 4}}};
    const struct {
        const char* what;
        std::uint16_t shift;
        bool imagesFirst;
    } cases[] = {{"shift 4", 4, false}, {"shift 9, images first", 9, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NeOptions options;
        options.alignShift = c.shift;
        const QString path =
            write(BuildNeModule(NeIconTypes(groups, c.imagesFirst), options).bytes, "peer.icl");
        const auto listing = ToolOutput("wrestool", {"-l", "--type=14", path});
        ASSERT_TRUE(listing);
        // The listing names the type once for each resource, so counting that text counts the
        // groups.
        const int peerGroups = static_cast<int>(QString::fromUtf8(*listing).count("--type=14"));
        EXPECT_EQ(peerGroups, static_cast<int>(groups.size()));
        EXPECT_EQ(platform::ExtractIconCount(path.toStdString()), peerGroups);

        platform::InputFile file;
        ASSERT_TRUE(file.open(path.toStdString()));
        const auto table = platform::ReadNeResourceTable(file);
        ASSERT_TRUE(table);
        // The builder puts the images before the groups when asked to, and the reader keeps file
        // order, so the places of the two types swap with the flag.
        const auto& groupType = table->types[c.imagesFirst ? 1 : 0];
        const auto& imageType = table->types[c.imagesFirst ? 0 : 1];
        ASSERT_EQ(groupType.typeId, 0x800E);
        for (const auto& group : groupType.entries) {
            // The table holds numeric identifiers with the high bit set, while the tool is asked
            // by the plain number: 0x8001 becomes 1.
            const QString name = QString::number(platform::NeIdValue(group.id));
            Bytes groupBytes;
            ASSERT_TRUE(file.readAt(group.offset, group.length, groupBytes));
            const auto peerGroup =
                ToolOutput("wrestool", {"-x", "--type=14", "--name=" + name, "--raw", path});
            ASSERT_TRUE(peerGroup);
            // The comparison covers the full stored length, with the padding up to the next unit,
            // and not just the directory.
            EXPECT_EQ(groupBytes, ToBytes(*peerGroup));

            // From here on one image per group is compared, the one the look-up picks from the
            // directory. An identifier of 0 would mean that it picked none.
            const std::uint16_t id = platform::LookupIconIdFromDirectory(groupBytes);
            ASSERT_NE(id, 0);
            const auto image =
                std::find_if(imageType.entries.begin(), imageType.entries.end(),
                             [&](const auto& e) { return platform::NeIdValue(e.id) == id; });
            ASSERT_NE(image, imageType.entries.end());
            Bytes imageBytes;
            ASSERT_TRUE(file.readAt(image->offset, image->length, imageBytes));
            const auto peerImage = ToolOutput(
                "wrestool", {"-x", "--type=3", "--name=" + QString::number(id), "--raw", path});
            ASSERT_TRUE(peerImage);
            EXPECT_EQ(imageBytes, ToBytes(*peerImage));
        }
    }
}

// --- Robustness: truncated and damaged copies of an icon module -----------------------------

void ExerciseFile(const QString& path) {
    // Reads the table directly first and then goes through the path-based calls, which are made
    // even if the file did not open or has no table. Apart from the entry check the results are
    // ignored: the point is that the calls return.
    platform::InputFile f;
    if (f.open(path.toStdString())) {
        if (const auto table = platform::ReadNeResourceTable(f)) {
            for (const auto& t : table->types) {
                if (t.entries.size() > t.count) ADD_FAILURE() << "more entries than the count";
            }
        }
    }
    const int count = platform::ExtractIconCount(path.toStdString());
    // Goes one index past the last icon, so a count of 3 asks for 0 to 3. The cap of 16 bounds the
    // work when damage makes the count large.
    for (int i = 0; i <= count && i < 16; ++i) platform::ExtractIcon(path.toStdString(), i);
}

// Three groups with four images in units of 32 bytes. The truncation test writes one file for each
// length of this module, so a larger subject makes that test slower in proportion to the square of
// its size.
NeModuleBytes DamageSubject() {
    NeOptions options;
    options.alignShift = 5;
    return BuildNeModule(NeIconTypes({{{32, 32, 4}, {16, 16, 4}}, {{32, 32, 8}}, {{32, 32, 1}}}),
                         options);
}

TEST_F(NeFiles, EveryTruncationIsSafe) {
    const NeModuleBytes m = DamageSubject();
    const QString path = m_dir.filePath("truncated.icl");
    // Covers lengths from the empty file to one byte short of the whole module, so a cut falls
    // inside each header field, table entry and image.
    for (std::size_t n = 0; n < m.bytes.size(); ++n) {
        ASSERT_TRUE(WriteBytes(path, Bytes(m.bytes.begin(), m.bytes.begin() + n)));
        ExerciseFile(path);
    }
}

TEST_F(NeFiles, RandomByteDamageIsSafe) {
    const NeModuleBytes m = DamageSubject();
    const QString path = m_dir.filePath("damaged.icl");
    // Half of the flips land in the headers and the table, where the reader's decisions are.
    ByteFlipper flipper(m.bytes, {{0x3C, 4}, {m.neOffset, m.blockOffsets[0][0] - m.neOffset}}, 7);
    // Each round overwrites the same file with the next damaged copy and runs the same readers as
    // the truncation test.
    for (int i = 0; i < 3000; ++i) {
        ASSERT_TRUE(WriteBytes(path, flipper.next()));
        ExerciseFile(path);
    }
}

// Every reader of a 16-bit module finds its images here: the first type of each kind, and
// of images whose identifiers agree in their low 15 bits the first in table order.
TEST(NeIconTable, FindsTheFirstTypeAndTheFirstImageOfEachIdentifier) {
    using platform::NeResource;
    using platform::NeResourceType;
    // The offset serves as a label that tells which entry a look-up returned; no file stands
    // behind it.
    auto image = [](std::uint64_t offset, std::uint16_t id) {
        NeResource r;
        r.offset = offset;
        r.length = 16;
        r.id = id;
        return r;
    };
    NeResourceTable table;
    table.types.push_back(NeResourceType{0x8006, 1, {image(0x10, 0x8001)}});  // strings
    table.types.push_back(NeResourceType{0x800E, 1, {image(0x20, 0x8001)}});
    table.types.push_back(NeResourceType{
        0x8003,
        4,
        {image(0x30, 0x8002), image(0x40, 0x0001), image(0x50, 0x8001), image(0x60, 7)}});
    // Its identifier lacks the high bit but has the same low 15 bits as 0x8003, so it is of the
    // same kind. Coming second it is ignored, which is why 0x8005 is not found below.
    table.types.push_back(NeResourceType{0x0003, 1, {image(0x70, 0x8005)}});  // a second icon type
    const platform::NeIconTable icons(table);
    ASSERT_TRUE(icons.groups());
    EXPECT_EQ(icons.groups()->front().offset, 0x20u);
    ASSERT_TRUE(icons.images());
    EXPECT_EQ(icons.images()->size(), 4u);

    struct Case {
        std::uint16_t id;
        std::uint64_t offset;  // 0: none
    };
    // 0x8001 and 1 agree in their low 15 bits and both find 0x40, stored as 0x0001, ahead of the
    // 0x8001 at 0x50. In the same way 0x8007 finds the entry stored as 7.
    for (const Case c : {Case{0x8001, 0x40}, Case{1, 0x40}, Case{0x8002, 0x30}, Case{0x8007, 0x60},
                         Case{0x8005, 0}, Case{0, 0}, Case{0x8003, 0}}) {
        const NeResource* found = icons.image(c.id);
        // Zero can stand for a missing image because no entry above has offset 0.
        EXPECT_EQ(found ? found->offset : 0, c.offset) << c.id;
    }

    // A table without types, as a damaged module may give, has neither groups nor images, and
    // looking up an image must still be possible.
    const platform::NeIconTable none(NeResourceTable{});
    EXPECT_FALSE(none.groups());
    EXPECT_FALSE(none.image(1));
}

}  // namespace
