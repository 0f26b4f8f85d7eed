#include "extractor/drive_combo_box.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

namespace {

using skimlet::TDriveComboBox;

// The volumes are listed once the event loop runs, or at once when asked for; a drive chosen
// before that is the one shown when the list comes.
TEST(DriveComboBox, ADriveChosenBeforeTheListIsShownOnceItIsMade) {
    // The last volume in the list when there are several: not the one shown by default.
    const auto all = skimlet::MountedVolumes();
    ASSERT_FALSE(all.empty());
    const QString home = all.size() > 1 ? all.back().root : QDir::homePath();
    {
        TDriveComboBox box;
        box.ShowDriveOf(home);
        QCoreApplication::processEvents();
        ASSERT_GT(box.count(), 0);
        EXPECT_EQ(box.Drive(), skimlet::VolumeRootOf(home, box.Volumes()));
    }
    {
        TDriveComboBox box;
        const auto& volumes = box.Volumes();
        EXPECT_FALSE(volumes.empty());
        EXPECT_EQ(static_cast<std::size_t>(box.count()), volumes.size());
        box.ShowDriveOf(home);
        EXPECT_EQ(box.Drive(), skimlet::VolumeRootOf(home, volumes));
    }
}

}  // namespace
