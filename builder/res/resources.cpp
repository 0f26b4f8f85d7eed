#include "resources.h"

#include <QFile>

// The resource file lives in a static library: make sure it is registered before use.
static void InitGlyphResources() { Q_INIT_RESOURCE(glyphary); }

namespace glyph {

void InitResources() {
    static const bool done = (InitGlyphResources(), true);
    (void)done;
}

QIcon ProgramIcon() {
    InitResources();
    QIcon icon;
    for (int size : {16, 32, 48, 128})
        icon.addFile(QStringLiteral(":/glyphary/icons/glyphary_%1.png").arg(size),
                     QSize(size, size));
    return icon;
}

QIcon ResourceIcon(int id) {
    InitResources();
    switch (id) {
        case kIdrMainFrame:
            return ProgramIcon();
        case kIdiStop:
            return QIcon(QStringLiteral(":/glyphary/icons/stop_134.png"));
        case kIdiSeveralIcons:
            return QIcon(QStringLiteral(":/glyphary/icons/several_142.png"));
        default:
            return {};
    }
}

QIcon CommandPicture(int commandId) {
    InitResources();
    const QString path = QStringLiteral(":/glyphary/icons/tb_%1.png").arg(commandId);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QString HelpPageUrl(const QString& page) {
    InitResources();
    return QStringLiteral("qrc:/glyphary/help/") + page;
}

}  // namespace glyph
