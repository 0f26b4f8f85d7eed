// The .icl file type in the user's own classes of the Windows registry.
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include "file_type.h"

namespace glyph {
namespace {

const QString kClasses = QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes");
const QString kFileType = QStringLiteral("IconLibFile");

}  // namespace

QString UserDataDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString IclAssociation() {
    QSettings classes(kClasses, QSettings::NativeFormat);
    return classes.value(QStringLiteral(".icl/.")).toString();
}

bool RegisterIclFileType(const QString& program) {
    // The user's own classes: the file type, its open command, and .icl when it is free.
    QSettings classes(kClasses, QSettings::NativeFormat);
    classes.setValue(kFileType + QStringLiteral("/."), QStringLiteral("Icon Library"));
    classes.setValue(
        kFileType + QStringLiteral("/shell/open/command/."),
        QLatin1Char('"') + QDir::toNativeSeparators(program) + QStringLiteral("\" \"%1\""));
    const QString assoc = classes.value(QStringLiteral(".icl/.")).toString();
    if (!assoc.isEmpty() && assoc != kFileType) return false;
    classes.setValue(QStringLiteral(".icl/."), kFileType);
    classes.sync();
    return classes.status() == QSettings::NoError;
}

}  // namespace glyph
