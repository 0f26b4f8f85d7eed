#include "extractor/skimlet_resources.h"

#include <QFile>

// The resources live in the extractor's static library: the linker keeps them only when
// something asks for them, so every use goes through here.
static void InitResources() {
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

QIcon FolderPicture(bool open) {
    InitResources();
    const QString stem = open ? QStringLiteral(":/skimlet/icons/folder_open")
                              : QStringLiteral(":/skimlet/icons/folder_closed");
    QIcon icon;
    icon.addFile(stem + QStringLiteral(".png"), QSize(16, 16));
    icon.addFile(stem + QStringLiteral("@2x.png"), QSize(32, 32));
    return icon;
}

QString HelpPageUrl(const QString& page) {
    InitResources();
    return QStringLiteral("qrc:/skimlet/help/") + page;
}

}  // namespace skimlet
