/*
 * Follows icons from a file on disk to the picture shown. Each test writes a built module or icon
 * file to a temporary directory, or takes a PE fixture, then calls ExtractIconCount or ExtractIcon
 * on its path. The expected picture comes from decoding the raw bytes of the image that should
 * have been chosen, so a mismatch points to the choice or the lookup. A module counts its icon
 * groups, an icon file with images counts as one, and failures show up as 0 or a null icon.
 */
#include "platform/extract_icon.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>
#include <cstring>
#include <tuple>

#include "platform/best_icon.h"
#include "support/decoded_image.h"
#include "support/ico_builder.h"
#include "support/ne_builder.h"
#include "support/pe_builder.h"
#include "support/pe_test_tools.h"
#include "support/test_files.h"

using namespace glyph::test;
using platform::Bytes;
using platform::ExtractIcon;
using platform::ExtractIconCount;

namespace {

// The expected side of the comparisons. It ends in DisplayImage just as the extracted side does,
// so both pictures have been through the same conversion.
QImage Picture(std::span<const std::uint8_t> bits) {
    return platform::DisplayImage(platform::CreateIconFromResource(bits));
}

class ExtractIconFiles : public testing::Test {
  protected:
    // A fatal failure here keeps the test body from running without a directory to write to.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Hands back the path even when writing fails, because a fatal assertion cannot be used in a
    // function that returns a value.
    QString write(const Bytes& bytes, const char* name) {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    // Removed with its contents when the fixture is destroyed. Each test has its own, so names
    // such as one.ico can recur between tests.
    QTemporaryDir m_dir;
};

TEST_F(ExtractIconFiles, CountsIconGroupsOfModulesAndOneForAnIconFileByContent) {
    const Bytes ico = IcoFile({SeededDib(32, 32, 4, 1)});
    const Bytes threeGroups =
        BuildNeModule(NeIconTypes({{{32, 32, 4}}, {{16, 16, 4}}, {{32, 32, 8}}})).bytes;
    // Two groups over three images, with the image type placed first: a count of 3 would mean that
    // images were counted instead of groups.
    const Bytes groupsAfterImages =
        BuildNeModule(NeIconTypes({{{32, 32, 4}, {16, 16, 4}}, {{32, 32, 8}}}, true)).bytes;
    // Index 1 is the image type, since groups come first by default; the module thus has images
    // but no group that names them.
    const Bytes imagesOnly = BuildNeModule({NeIconTypes({{{32, 32, 4}}})[1]}).bytes;
    Bytes bitmap = {'B', 'M'};
    bitmap.resize(200, 0);
    const char* text = "just some text, long enough to hold a header";
    // Several names contradict the content on purpose: an icon file called one.dll still counts as
    // 1, and text called text.ico as 0. The short directory keeps 12 bytes, the 6-byte header and
    // only part of the first 16-byte entry.
    const struct {
        const char* what;
        std::optional<Bytes> bytes;  // nullopt: a fixture path
        const char* name;
        int count;
    } cases[] = {
        {"PE32, five groups", std::nullopt, "icons32.dll", 5},
        {"PE32+, two groups", std::nullopt, "icons64.dll", 2},
        {"PE32 without icons", std::nullopt, "noicons.dll", 0},
        {"NE, three groups", threeGroups, "three.icl", 3},
        {"NE, groups after images", groupsAfterImages, "late.icl", 2},
        {"NE, images only", imagesOnly, "images.icl", 0},
        {"icon file", ico, "one.ico", 1},
        {"icon file named .bmp", ico, "one.bmp", 1},
        {"icon file named .dll", ico, "one.dll", 1},
        {"icon file without images", IcoFile({}), "none.ico", 0},
        {"cursor file", IcoFile({SeededDib(32, 32, 1, 1)}, 2), "arrow.cur", 0},
        {"icon directory cut short", Bytes(ico.begin(), ico.begin() + 12), "short.ico", 0},
        {"bitmap", bitmap, "pic.bmp", 0},
        {"text", Bytes(text, text + std::strlen(text)), "text.ico", 0},
        {"empty", Bytes{}, "empty.dll", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = c.bytes ? write(*c.bytes, c.name) : PeFixture(c.name);
        EXPECT_EQ(ExtractIconCount(path.toStdString()), c.count);
    }
    // A directory, a missing file and an empty path count as 0, like a file without icons.
    EXPECT_EQ(ExtractIconCount(m_dir.path().toStdString()), 0);
    EXPECT_EQ(ExtractIconCount(m_dir.filePath("missing.ico").toStdString()), 0);
    EXPECT_EQ(ExtractIconCount(std::string()), 0);
}

// The id of the group entry of that size (0 for 256) and bit count.
std::uint16_t EntryId(std::span<const std::uint8_t> group, int width, int bits) {
    // Entries are 14 bytes long after a 6-byte header, with the width at 0, the bit count at 6 and
    // the id at 12. The reads are dereferenced unchecked, so the group must be complete. Height is
    // not compared, and the first match is returned.
    const platform::ByteReader r(group);
    for (std::uint64_t i = 0; i < *r.u16(4); ++i) {
        const std::uint64_t e = 6 + 14 * i;
        if (*r.u8(e) == (width & 0xFF) && *r.u16(e + 6) == bits) return *r.u16(e + 12);
    }
    return 0;
}

TEST_F(ExtractIconFiles, ExtractsTheBestImageOfEachGroupOfAPeModule) {
    // (file, group index, depth, chosen image's width and bit count)
    const std::tuple<const char*, int, int, int, int> cases[] = {
        {"icons32.dll", 0, 32, 32, 8},   {"icons32.dll", 0, 4, 32, 4},  // APPICON
        {"icons32.dll", 1, 32, 32, 4},                                  // ZED: 16/4, 32/4
        {"icons32.dll", 2, 32, 16, 4},                                  // 3: 16/4 alone
        {"icons32.dll", 3, 4, 32, 8},                                   // 7: 48/32, 32/8
        {"icons32.dll", 4, 32, 32, 8},   {"icons32.dll", 4, 4, 32, 4},  // 12: 32/4, 32/8
        {"icons64.dll", 0, 32, 32, 32},                                 // MAIN: PNG, 32/32
        {"icons64.dll", 1, 32, 256, 32},                                // 2: the PNG alone
    };
    for (const auto& [file, index, depth, width, bits] : cases) {
        SCOPED_TRACE(testing::Message() << file << " group " << index << " depth " << depth);
        const auto module = platform::PeModule::open(PeFixture(file).toStdString());
        ASSERT_TRUE(module);
        // The group is fetched by position, as ExtractIcon counts them, while the image below is
        // fetched by the id that the group gives.
        const auto group = module->findResource(
            platform::ResourceEntry{platform::kRtGroupIcon, static_cast<std::size_t>(index)});
        ASSERT_TRUE(group);
        const std::uint16_t id = EntryId(*group, width, bits);
        // 0 means the fixture has no entry of that width and bit count, so the table above would
        // not fit it.
        ASSERT_NE(id, 0);
        const auto image =
            module->findResource(platform::kRtIcon, platform::ResourceName::fromId(id));
        ASSERT_TRUE(image);

        const platform::Icon icon = ExtractIcon(PeFixture(file).toStdString(), index, depth);
        ASSERT_FALSE(icon.isNull());
        // The shown picture is 32x32 whatever was chosen, including the 16-pixel and 256-pixel
        // images.
        EXPECT_EQ(platform::DisplayImage(icon).size(), QSize(32, 32));
        EXPECT_EQ(platform::DisplayImage(icon), Picture(*image));
        // Extracting from a module that is already open must agree with extracting by path.
        EXPECT_EQ(platform::DisplayImage(platform::ExtractModuleIcon(*module, index, depth)),
                  platform::DisplayImage(icon));
    }
}

TEST_F(ExtractIconFiles, IndexesOutsideTheFileGiveNullIcons) {
    const QString ico = write(IcoFile({SeededDib(32, 32, 4, 1)}), "one.ico");
    const QString ne = write(BuildNeModule(NeIconTypes({{{32, 32, 4}}})).bytes, "one.icl");
    // Each upper index is the first one past the end: 5 for a module with five groups, 1 for files
    // that hold a single icon.
    const struct {
        QString path;
        int index;
    } cases[] = {
        {PeFixture("icons32.dll"), -1},
        {PeFixture("icons32.dll"), 5},
        {PeFixture("noicons.dll"), 0},
        {ico, -1},
        {ico, 1},
        {ne, -1},
        {ne, 1},
        {m_dir.path(), 0},
        {m_dir.filePath("missing"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path.toStdString() << " index " << c.index);
        EXPECT_TRUE(ExtractIcon(c.path.toStdString(), c.index).isNull());
    }
    // Index 0 works in the same two files, so the nulls above are due to the index and not to the
    // files.
    EXPECT_FALSE(ExtractIcon(ico.toStdString(), 0).isNull());
    EXPECT_FALSE(ExtractIcon(ne.toStdString(), 0).isNull());
}

TEST_F(ExtractIconFiles, ExtractsTheBestImageOfANeGroup) {
    const auto groups = std::vector<std::vector<NeIconImageDef>>{{{32, 32, 4}, {32, 32, 8}},
                                                                 {{16, 16, 4}, {48, 48, 4}}};
    auto types = NeIconTypes(groups, true);             // images first
    // Images are stored in one run across the groups, so resources[3] is the second image of the
    // second group.
    const Bytes& image1 = types[0].resources[0].bytes;  // 32/4
    const Bytes& image2 = types[0].resources[1].bytes;  // 32/8
    const Bytes& image4 = types[0].resources[3].bytes;  // 48/4
    NeOptions options;
    // Resource offsets then count in units of 1 << 6 = 64 bytes, and a reader that ignored the
    // shift would look in the wrong place.
    options.alignShift = 6;
    const QString path = write(BuildNeModule(types, options).bytes, "two.icl");
    // If the two depths looked alike, the checks below could not tell which was chosen.
    ASSERT_NE(Picture(image1), Picture(image2));
    EXPECT_EQ(platform::DisplayImage(ExtractIcon(path.toStdString(), 0, 8)), Picture(image2));
    // 16x16 and 48x48 are equally far from 32x32, so the larger is expected.
    EXPECT_EQ(platform::DisplayImage(ExtractIcon(path.toStdString(), 1, 8)), Picture(image4));
    EXPECT_EQ(platform::DisplayImage(ExtractIcon(path.toStdString(), 0, 4)), Picture(image1));
    // A group whose chosen image is not in the module gives nothing.
    types[1].resources[0].bytes = IconGroupBytes({[] {
        // Images come first in this module, so types[1] holds the groups. The new entry names
        // image 99, while the module has only four.
        IconGroupEntryDef e;
        e.bitCount = 4;
        e.id = 99;
        return e;
    }()});
    const QString missing = write(BuildNeModule(types, options).bytes, "missing.icl");
    EXPECT_TRUE(ExtractIcon(missing.toStdString(), 0).isNull());
    // The broken first group leaves the second one usable.
    EXPECT_FALSE(ExtractIcon(missing.toStdString(), 1).isNull());
}

// A 32x32 PNG image.
Bytes PngImage() {
    QImage image(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y) {
        // Each pixel gets its own colour, and the largest factor, 31 * 8 = 248, still fits in a
        // byte.
        for (int x = 0; x < 32; ++x) image.setPixel(x, y, qRgba(x * 8, y * 8, 90, 255));
    }
    QByteArray data;
    QBuffer buffer(&data);
    // The buffer writes straight into data, so it has to be open before saving. The format is
    // named because there is no file name to take it from.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(data.begin(), data.end());
}

TEST_F(ExtractIconFiles, PngImagesOfModulesCountWithTheirRealSize) {
    // The group says 256x256 for a PNG image that is 32x32; by the group's bytes alone the
    // 48x48 image would be closer.
    const Bytes png = PngImage();
    const Bytes dib = BuildDib(SeededDib(48, 48, 32, 5));
    // The zeros stand for 256 in the group, although the PNG behind them is 32x32.
    const std::vector<std::vector<IcoEntry>> images = {{{0, 0, 0, 32, png}, {48, 48, 0, 32, dib}}};
    const std::vector<NeTypeDef> neTypes = NeIconTypes(images);
    const Bytes& group = neTypes[0].resources[0].bytes;
    // Confirms the premise: by its bytes alone the group leads to the 48x48 image, so extraction
    // must look at the PNG header to get the other one.
    ASSERT_EQ(platform::LookupIconIdFromDirectory(group), 2);
    ASSERT_NE(Picture(png), Picture(dib));

    const Bytes pe = BuildPeImage(PeResourceSection(PeIconTypes(images, true)));
    const Bytes ne = BuildNeModule(neTypes).bytes;
    for (const auto& [bytes, name] : {std::pair{pe, "png.dll"}, std::pair{ne, "png.icl"}}) {
        SCOPED_TRACE(name);
        const QString path = write(bytes, name);
        EXPECT_EQ(ExtractIconCount(path.toStdString()), 1);
        EXPECT_EQ(platform::DisplayImage(ExtractIcon(path.toStdString(), 0)), Picture(png));
    }
    const auto module = platform::PeModule::fromBytes(pe);
    ASSERT_TRUE(module);
    // The same group bytes that gave 2 above give 1 once the module can supply the image headers.
    EXPECT_EQ(platform::LookupModuleIconId(*module, group), 1);
}

TEST_F(ExtractIconFiles, NeModulesCountAndExtractTheFirstIconGroupTypeOnly) {
    const auto icons = NeIconTypes({{{32, 32, 4}}, {{16, 16, 4}}});
    const NeTypeDef& groups = icons[0];  // two groups, of images 0x8001 and 0x8002
    const NeTypeDef& images = icons[1];
    NeTypeDef moreGroups(0x800E, {});
    for (std::uint16_t i = 0; i < 3; ++i) {
        // The extra groups repeat a group whose image exists, so they would extract if they were
        // reached. Only the count and the null past the end show that they are left out.
        moreGroups.resources.emplace_back(0x8010 + i, groups.resources[0].bytes);
    }
    NeTypeDef unflagged = moreGroups;  // 14 without the integer flag: the same low 15 bits
    unflagged.id = 0x000E;
    // Cut to one group so that the three types have 1, 2 and 3 groups, and the count tells which
    // was used.
    unflagged.resources.resize(1);
    const struct {
        const char* what;
        std::vector<NeTypeDef> types;
        int count;
    } cases[] = {
        {"a second group type after the images", {groups, images, moreGroups}, 2},
        {"two group types after the images", {images, groups, moreGroups}, 2},
        {"the first by its low 15 bits", {unflagged, groups, images}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write(BuildNeModule(c.types).bytes, "two-types.icl");
        EXPECT_EQ(ExtractIconCount(path.toStdString()), c.count);
        // Both sides of the limit are tried: the last counted group extracts and the next index
        // does not.
        EXPECT_FALSE(ExtractIcon(path.toStdString(), c.count - 1).isNull());
        EXPECT_TRUE(ExtractIcon(path.toStdString(), c.count).isNull());
    }
}

TEST_F(ExtractIconFiles, ExtractsTheBestImageOfAnIconFile) {
    const std::vector<IcoEntry> images = {SeededDib(16, 16, 4, 1), SeededDib(32, 32, 4, 2),
                                          SeededDib(32, 32, 8, 3)};
    const QString path = write(IcoFile(images), "three.ico");
    // image is an index into the list above, not an id: at depth 4 the 4-bit 32x32 image wins, at
    // 8 and 32 the 8-bit one.
    const struct {
        int depth;
        std::size_t image;
    } cases[] = {{4, 1}, {8, 2}, {32, 2}};
    for (const auto& c : cases) {
        const platform::Icon icon = ExtractIcon(path.toStdString(), 0, c.depth);
        ASSERT_FALSE(icon.isNull()) << "depth " << c.depth;
        EXPECT_EQ(platform::DisplayImage(icon), Picture(images[c.image].image))
            << "depth " << c.depth;
    }
    // The chosen entry pointing past the end of the file gives nothing.
    Bytes broken = IcoFile(images);
    // The offset field of the third entry: 6 bytes of header, two entries of 16, then 12 more,
    // which is byte 50. The other entries stay intact, so a null icon also shows that no second
    // choice is tried.
    platform::SetU32(broken, 6 + 16 * 2 + 12, 0x00FFFFFF);
    EXPECT_TRUE(ExtractIcon(write(broken, "broken.ico").toStdString(), 0).isNull());
}

}  // namespace
