#include "resources.h"

#include <QFile>

#include "builder/res/lazy_picture.h"

// The resource file lives in a static library: make sure it is registered before use.
static void InitGlyphResources() { Q_INIT_RESOURCE(glyphary); }

namespace glyph {
namespace {

// The sizes the artwork script draws the pictures at (and twice that, for screens of twice
// the density).
constexpr QSize kToolbarPicture(28, 27);
constexpr QSize kResourcePicture(32, 32);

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
            return LazyPicture(QStringLiteral(":/glyphary/icons/stop_134"), kResourcePicture);
        case kIdiSeveralIcons:
            return LazyPicture(QStringLiteral(":/glyphary/icons/several_142"), kResourcePicture);
        default:
            return {};
    }
}

QIcon CommandPicture(int commandId) {
    InitResources();
    const QString stem = QStringLiteral(":/glyphary/icons/tb_%1").arg(commandId);
    return QFile::exists(stem + QStringLiteral(".png")) ? LazyPicture(stem, kToolbarPicture)
                                                        : QIcon();
}

QString HelpPageUrl(const QString& page) {
    InitResources();
    return QStringLiteral("qrc:/glyphary/help/") + page;
}

}  // namespace glyph
