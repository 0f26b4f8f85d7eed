// A 16-bit library whose last block is cut short by the end of the file: when only padding
// is missing the icon is read, by the loader as by the display path; when the image itself
// is cut, neither makes an icon of it and the loss is reported.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/library_writer.h"
#include "core/loader.h"
#include "core/module_reader.h"
#include "platform/extract_icon.h"
#include "support/dib_builder.h"
#include "support/file_test.h"
#include "support/ne_builder.h"
#include "support/recording_messages.h"
#include "support/writer_support.h"

namespace glyph {
namespace {

using test::ByteVector;

class ShortBlock : public test::FileTest {
  protected:
    test::RecordingMessages m_messages;
};

// The 1,056-byte library of one 744-byte icon, less some of its last bytes.
TEST_F(ShortBlock, OneIconLibraryLessItsPaddingOrMore) {
    const ByteVector image = test::BuildDib(test::FilledDib(32, 32, 4, 0x12, 0x0F));
    IconVectorPane source;
    test::FillPane(source, {image});
    const QString whole = m_dir.filePath("whole.icl");
    ASSERT_TRUE(WriteIconLibrary(m_messages, source, whole.toStdString()));
    const ByteVector file = test::ReadBytes(whole);
    ASSERT_EQ(file.size(), 1056u);
    struct Case {
        std::size_t cut;
        bool read;
    };
    for (const Case c : {Case{1, true}, Case{8, true}, Case{9, false}, Case{200, false},
                         Case{752, false}, Case{760, false}}) {
        m_messages.clear();
        const QString path = write("short.icl", ByteVector(file.begin(), file.end() - c.cut));
        IconVectorPane pane;
        EXPECT_EQ(LoadIcons(m_messages, pane, path.toStdString(), false), c.read ? 1 : 0) << c.cut;
        EXPECT_EQ(CountIcons(m_messages, path.toStdString()), 1) << c.cut;
        EXPECT_EQ(platform::ExtractIcon(path.toStdString(), 0).isNull(), !c.read) << c.cut;
        if (c.read) {
            ASSERT_EQ(pane.Records().size(), 1u);
            const auto bits = pane.Records()[0]->Bits();
            EXPECT_EQ(bits.size(), 752 - c.cut) << c.cut;  // what is there of the block
            EXPECT_TRUE(std::equal(image.begin(), image.end(), bits.begin())) << c.cut;
            EXPECT_TRUE(m_messages.entries.empty()) << c.cut;
        } else {
            EXPECT_EQ(m_messages.ids(), std::vector<int>{kMsgImageCutShort}) << c.cut;
            if (!m_messages.entries.empty()) {
                EXPECT_TRUE(m_messages.entries[0].second.find(path.toStdString()) !=
                            std::string::npos)
                    << c.cut;
            }
        }
        m_messages.clear();
        const auto one = ReadModuleIcon(m_messages, path.toStdString(), 0);
        EXPECT_EQ(one.has_value(), c.read) << c.cut;
        EXPECT_EQ(m_messages.entries.size(), c.read ? 0u : 1u) << c.cut;
    }
}

// Shift 9: blocks of 512 bytes. The second icon's block loses 200 of its padding bytes.
TEST_F(ShortBlock, ShiftNineLibraryReadsTheSecondIconWithoutItsLastPadding) {
    using test::IconGroupEntryDef;
    const platform::Bytes a = test::BuildDib(test::SeededDib(32, 32, 4, 1)),
                          b = test::BuildDib(test::SeededDib(32, 32, 4, 2));
    auto group = [](std::uint16_t id, const platform::Bytes& image) {
        IconGroupEntryDef e;
        e.colourCount = 16;
        e.bitCount = 4;
        e.bytesInImage = static_cast<std::uint32_t>(image.size());
        e.id = id;
        return test::IconGroupBytes({e});
    };
    test::NeOptions options;
    options.alignShift = 9;
    const auto module =
        test::BuildNeModule({{0x800E, {{0x8001, group(1, a)}, {0x8002, group(2, b)}}},
                             {0x8003, {{0x8001, a}, {0x8002, b}}}},
                            options);
    ByteVector bytes = module.bytes;
    ASSERT_GT(bytes.size() - module.blockOffsets[1][1], b.size() + 200);
    bytes.resize(bytes.size() - 200);
    const QString path = write("shift9.icl", bytes);
    IconVectorPane pane;
    ASSERT_EQ(LoadIcons(m_messages, pane, path.toStdString(), false), 2);
    const auto second = pane.Records()[1]->Bits();
    EXPECT_TRUE(std::equal(b.begin(), b.end(), second.begin()));
    EXPECT_FALSE(platform::ExtractIcon(path.toStdString(), 1).isNull());
    EXPECT_TRUE(m_messages.entries.empty());
}

}  // namespace
}  // namespace glyph
