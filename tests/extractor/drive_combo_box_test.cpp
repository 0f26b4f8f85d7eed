#include "extractor/drive_combo_box.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include "extractor/skimlet_resources.h"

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

// One look at a path's own volume gives the root the whole list gives, or nothing.
TEST(DriveComboBox, ThePathsOwnVolumeGivesTheRootTheListGives) {
    const auto volumes = skimlet::MountedVolumes();
    QStringList paths = {QDir::rootPath(),
                         QDir::homePath(),
                         QDir::tempPath(),
                         QDir::currentPath(),
                         QStringLiteral("/proc/self"),
                         QStringLiteral("/dev"),
                         QStringLiteral("/sys/kernel")};
    for (const auto& v : volumes) paths << v.root << v.root + QStringLiteral("some/folder");
    int told = 0;
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QString quick = skimlet::VolumeRootHolding(path);
        if (quick.isEmpty()) continue;
        ++told;
        EXPECT_EQ(quick, skimlet::VolumeRootOf(path, volumes));
    }
    EXPECT_GT(told, 0);
}

}  // namespace

// Every kind of drive has a picture of its own, drawn for screens of twice the density too.
TEST(DriveComboBox, EachKindOfDriveHasItsOwnPicture) {
    using skimlet::VolumeKind;
    QList<QImage> seen;
    for (VolumeKind kind :
         {VolumeKind::Fixed, VolumeKind::Removable, VolumeKind::Optical, VolumeKind::Network}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const QIcon picture = skimlet::DrivePicture(kind);
        EXPECT_EQ(picture.pixmap(QSize(16, 16), 2.0).size(), QSize(32, 32));
        const QImage small = picture.pixmap(QSize(16, 16), 1.0).toImage();
        ASSERT_EQ(small.size(), QSize(16, 16));
        EXPECT_FALSE(seen.contains(small));
        seen << small;
    }
}
