#include "resources.h"

#include <QFile>

// The resource file lives in a static library: make sure it is registered before use.
static void InitGlyphResources() { Q_INIT_RESOURCE(glyphary); }

namespace glyph {
namespace {

// A picture and its drawing at twice the size, which Qt takes on screens of twice the density.
QIcon Picture(const QString& stem) {
    QIcon icon(stem + QStringLiteral(".png"));
    icon.addFile(stem + QStringLiteral("@2x.png"));
    return icon;
}

}  // namespace

void InitResources() {
    static const bool done = (InitGlyphResources(), true);
    (void)done;
}

QIcon ProgramIcon() {
    InitResources();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 96, 128, 256})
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
            return Picture(QStringLiteral(":/glyphary/icons/stop_134"));
        case kIdiSeveralIcons:
            return Picture(QStringLiteral(":/glyphary/icons/several_142"));
        default:
            return {};
    }
}

QIcon CommandPicture(int commandId) {
    InitResources();
    const QString stem = QStringLiteral(":/glyphary/icons/tb_%1").arg(commandId);
    return QFile::exists(stem + QStringLiteral(".png")) ? Picture(stem) : QIcon();
}

QString HelpPageUrl(const QString& page) {
    InitResources();
    return QStringLiteral("qrc:/glyphary/help/") + page;
}

}  // namespace glyph
