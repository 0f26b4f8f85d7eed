/*
 * Chooses where the settings file goes by trying the program's directory first and falling back to
 * the configuration directory. It yields only a path; the file itself is not created here.
 */
#include "extractor/settings_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace skimlet {
namespace {

// Permission bits do not tell (an administrator writes anywhere, a read-only mount
// ignores them): try it.
bool CanWriteIn(const QString& dir) {
    if (!QFileInfo(dir).isDir()) return false;
    // The Xs become a unique name, and the probe is deleted when it goes out of scope.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".skimlet-probe-XXXXXX")));
    return probe.open();
}

}  // namespace

QString SettingsFilePath(const QString& programDir, const QString& configDir) {
    const QString beside = QDir(programDir).filePath(QLatin1String(kSettingsFileName));
    const QFileInfo existing(beside);
    if (existing.isFile() && existing.isWritable() && CanWriteIn(programDir)) return beside;
    // With no file yet, a writable directory is enough; a read-only file, or a directory of that
    // name, leads to configDir.
    if (!existing.exists() && CanWriteIn(programDir)) return beside;
    return QDir(configDir).filePath(QLatin1String(kSettingsFileName));
}

QString SettingsFilePath() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/skimlet");
    return SettingsFilePath(QCoreApplication::applicationDirPath(), config);
}

}  // namespace skimlet
