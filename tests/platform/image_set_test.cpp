// The three containers of icon images read as one: the same images give the same entries,
// heads and bytes whether they sit in a PE group, a 16-bit group or an icon file.
#include "platform/image_set.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/ico_builder.h"
#include "support/ne_builder.h"
#include "support/pe_builder.h"
#include "support/test_files.h"
#include "support/writer_support.h"

using namespace glyph::test;

namespace {

class ImageSets : public ::testing::Test {
  protected:
    QString write(const Bytes& bytes, const char* name) {
        const QString path = m_dir.filePath(QLatin1String(name));
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    QTemporaryDir m_dir;
};

TEST_F(ImageSets, EveryContainerGivesItsEntriesHeadsAndBytes) {
    const Bytes png = MakePngImage(300, 40);
    const std::vector<IcoEntry> images = {SeededDib(16, 16, 4, 1), SeededDib(32, 32, 8, 2),
                                          IcoEntry(png, 0, 40, 32)};
    platform::InputFile ico, ne, pe;
    ASSERT_TRUE(ico.open(write(IcoFile(images), "three.ico").toStdString()));
    ASSERT_TRUE(
        ne.open(write(BuildNeModule(NeIconTypes({images})).bytes, "three.icl").toStdString()));
    ASSERT_TRUE(pe.open(
        write(BuildPeImage(PeResourceSection(PeIconTypes({images}))), "three.dll").toStdString()));
    auto table = platform::ReadNeResourceTable(ne);
    ASSERT_TRUE(table);
    const platform::NeIconTable neIcons(std::move(*table));
    const auto module = platform::PeModule::open(pe);
    ASSERT_TRUE(module);

    const std::unique_ptr<platform::ImageSet> sets[] = {platform::IcoFileImages::open(ico),
                                                        platform::NeIconGroup::open(ne, neIcons, 0),
                                                        platform::PeIconGroup::open(*module, 0)};
    for (const auto& set : sets) {
        ASSERT_TRUE(set);
        ASSERT_EQ(set->size(), images.size());
        for (std::size_t i = 0; i < images.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(set->entry(i).info.width, images[i].width);
            EXPECT_EQ(set->entry(i).info.bitCount, images[i].bitCount);
            EXPECT_TRUE(set->namesImage(i));
            EXPECT_TRUE(set->present(i));
            Bytes head, whole;
            ASSERT_TRUE(set->head(i, 10, head));
            EXPECT_EQ(head, Bytes(images[i].image.begin(), images[i].image.begin() + 10));
            ASSERT_TRUE(set->bytes(i, whole));
            // A module's block carries padding after the image.
            ASSERT_GE(whole.size(), images[i].image.size());
            EXPECT_TRUE(std::equal(images[i].image.begin(), images[i].image.end(), whole.begin()));
        }
        // Only the PNG image tells its own size, which the entry's width byte cannot.
        EXPECT_FALSE(set->pngInfo(0));
        EXPECT_EQ(set->sizedInfo(2).imageWidth, 300);
        EXPECT_EQ(set->sizedInfo(2).imageHeight, 40);
    }
    EXPECT_FALSE(platform::NeIconGroup::open(ne, neIcons, 1));
    EXPECT_FALSE(platform::PeIconGroup::open(*module, 1));
}

TEST_F(ImageSets, CutBlocksClaimsAndMissingImages) {
    // A module's last block without its padding: what is there is the image, whole.
    const Bytes image = BuildDib(SeededDib(32, 32, 4, 3));
    const NeModuleBytes built = BuildNeModule(NeIconTypes({{IcoEntry(SeededDib(32, 32, 4, 3))}}));
    Bytes cut = built.bytes;
    cut.resize(built.blockOffsets[1][0] + image.size());
    platform::InputFile ne;
    ASSERT_TRUE(ne.open(write(cut, "cut.icl").toStdString()));
    auto table = platform::ReadNeResourceTable(ne);
    ASSERT_TRUE(table);
    const platform::NeIconTable icons(std::move(*table));
    const auto group = platform::NeIconGroup::open(ne, icons, 0);
    ASSERT_TRUE(group);
    Bytes there;
    ASSERT_TRUE(group->bytes(0, there));
    EXPECT_EQ(there, image);
    EXPECT_GT(group->length(0), image.size());

    // An icon file's entry claiming more than any image: not read; one past the end: absent.
    Bytes ico = IcoFile({IcoEntry(image, 32, 32, 4), IcoEntry(image, 32, 32, 4)});
    platform::SetU32(ico, 6 + 8, 0x7FFFFFFF);
    platform::SetU32(ico, 6 + 16 + 12, 0x00FFFFFF);
    platform::InputFile file;
    ASSERT_TRUE(file.open(write(ico, "claims.ico").toStdString()));
    const auto set = platform::IcoFileImages::open(file);
    ASSERT_TRUE(set);
    EXPECT_TRUE(set->present(0));
    Bytes none;
    EXPECT_FALSE(set->bytes(0, none));
    EXPECT_FALSE(set->present(1));
    EXPECT_FALSE(set->head(1, 8, none));
}

}  // namespace
