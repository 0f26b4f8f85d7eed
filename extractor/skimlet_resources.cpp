/*
 * Turns names and drive kinds into icons and page URLs that point into the compiled-in resources.
 * The public functions reach InitResources directly or through SmallPicture before handing out a
 * path, so callers need no set-up call.
 */
#include "extractor/skimlet_resources.h"

#include <QFile>

// The resources live in the extractor's static library: the linker keeps them only when
// something asks for them, so every use goes through here.
static void InitResources() {
    // The static's initialiser runs once, on the first call; later calls cost only a check.
    // Q_INIT_RESOURCE must not be used inside a namespace, which is why this function stands
    // outside skimlet.
    static const bool done = [] {
        Q_INIT_RESOURCE(skimlet);
        return true;
    }();
    (void)done;
}

namespace skimlet {

QIcon ProgramIcon() {
    InitResources();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 96, 128, 256})
        icon.addFile(QStringLiteral(":/skimlet/icons/skimlet_%1.png").arg(size), QSize(size, size));
    return icon;
}

namespace {

QIcon SmallPicture(const QString& name) {
    InitResources();
    const QString stem = QStringLiteral(":/skimlet/icons/") + name;
    QIcon icon;
    icon.addFile(stem + QStringLiteral(".png"), QSize(16, 16));
    icon.addFile(stem + QStringLiteral("@2x.png"), QSize(32, 32));
    return icon;
}

}  // namespace

QIcon FolderPicture(bool open) {
    return SmallPicture(open ? QStringLiteral("folder_open") : QStringLiteral("folder_closed"));
}

QIcon DrivePicture(VolumeKind kind) {
    switch (kind) {
        case VolumeKind::Network:
            return SmallPicture(QStringLiteral("drive_network"));
        case VolumeKind::Optical:
            return SmallPicture(QStringLiteral("drive_optical"));
        case VolumeKind::Removable:
            return SmallPicture(QStringLiteral("drive_removable"));
        case VolumeKind::Fixed:
            // Leaves the switch for the shared return, which also catches a value outside the
            // enumerators.
            break;
    }
    return SmallPicture(QStringLiteral("drive_fixed"));
}

QString HelpPageUrl(const QString& page) {
    InitResources();
    return QStringLiteral("qrc:/skimlet/help/") + page;
}

}  // namespace skimlet
