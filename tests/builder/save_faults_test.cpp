// Saving a pane onto a disk that fills up, through the File menu: the save shows message
// 138, the previous library stays byte for byte, the pane keeps its name and its changes,
// and a later save, once there is room, succeeds.
#include "core/messages.h"
#include "support/gui_app_fixture.h"
#include "support/gui_fixtures.h"
#include "support/small_disk.h"
#include "support/test_files.h"

namespace glyph::test {
namespace {

class SaveFaultsTest : public GuiAppTest {
  public:
    // Pane 1 named after lib.icl on the disk, with many icons added: modified.
    void Gather(const QString& target) {
        ASSERT_TRUE(WriteLibrary(target, 2));
        dialogs.files.push_back({target});
        ASSERT_TRUE(Trigger({"&File", "File &1", "&Open...\tCtrl+O"}));
        dialogs.files.push_back({Path("many.icl")});
        ASSERT_TRUE(Trigger({"&File", "File &1", "A&dd File..."}));
        ASSERT_EQ(view(1).GetItemCount(), 152);
        ASSERT_TRUE(doc()->PaneModified(Pane::One));
    }
    bool Save() { return Trigger({"&File", "File &1", "&Save\tCtrl+S"}); }
};

TEST_F(SaveFaultsTest, AFullDiskShows138AndKeepsThePreviousLibraryAndTheChanges) {
    ASSERT_TRUE(WriteLibrary(Path("many.icl"), 150));
    ASSERT_TRUE(Start());
    std::uint64_t size = 0;
    {
        SmallDisk disk;
        if (!disk.mount(1024 * 1024)) GTEST_SKIP() << disk.whyNot().toStdString();
        Gather(disk.filePath("lib.icl"));
        ASSERT_TRUE(Save());
        ASSERT_TRUE(messages.entries.empty());
        size = ReadBytes(disk.filePath("lib.icl")).size();
        ASSERT_TRUE(Trigger({"&File", "File &1", "&New\tCtrl+N"}));
    }
    const std::uint64_t pages = SmallDisk::Pages(size);
    for (std::uint64_t free : {std::uint64_t(0), pages - 1, (size - 1) / 16384 * 4}) {
        const std::string name = std::to_string(free) + " of " + std::to_string(pages) + " pages";
        SmallDisk disk;
        ASSERT_TRUE(disk.mount(1024 * 1024));
        const QString target = disk.filePath("lib.icl");
        Gather(target);
        const auto old = ReadBytes(target);
        ASSERT_TRUE(disk.leaveFree(free * SmallDisk::kPage));
        messages.clear();
        ASSERT_TRUE(Save());
        EXPECT_EQ(messages.ids(), std::vector<int>{kMsgWriteFailed}) << name;
        EXPECT_EQ(ReadBytes(target), old) << name;
        EXPECT_EQ(disk.entries(), QStringList{"lib.icl"}) << name;
        EXPECT_TRUE(doc()->PaneModified(Pane::One)) << name;
        EXPECT_EQ(doc()->PaneName(Pane::One), target) << name;
        EXPECT_EQ(view(1).m_records[2]->m_strFile, Path("many.icl").toStdString()) << name;

        // With room again the same save goes through.
        ASSERT_TRUE(QFile::remove(disk.filePath(SmallDisk::kFiller)));
        messages.clear();
        ASSERT_TRUE(Save());
        EXPECT_TRUE(messages.entries.empty()) << name;
        EXPECT_EQ(ReadBytes(target).size(), size) << name;
        EXPECT_FALSE(doc()->PaneModified(Pane::One)) << name;
        ASSERT_TRUE(Trigger({"&File", "File &1", "&New\tCtrl+N"}));
    }
}

}  // namespace
}  // namespace glyph::test
