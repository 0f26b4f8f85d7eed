// A home of its own for a test or benchmark program: the settings, desktop registration and
// data it writes land in a temporary folder removed at exit, never in the user's own. Call
// first thing in main, before any Qt object reads the environment.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

namespace glyph::test {

inline void UsePrivateHome() {
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/glyph-home-XXXXXX"));
    if (!home.isValid()) return;
    // The font cache is shared: building it again in every test program costs seconds.
    if (qEnvironmentVariableIsEmpty("XDG_CACHE_HOME"))
        qputenv("XDG_CACHE_HOME", (QDir::homePath() + QStringLiteral("/.cache")).toLocal8Bit());
    const QDir dir(home.path());
    const struct {
        const char* variable;
        const char* folder;
    } places[] = {{"XDG_CONFIG_HOME", ".config"},
                  {"XDG_DATA_HOME", ".local/share"},
                  {"XDG_STATE_HOME", ".local/state"}};
    for (const auto& place : places) {
        dir.mkpath(QString::fromLatin1(place.folder));
        qputenv(place.variable, dir.filePath(QString::fromLatin1(place.folder)).toLocal8Bit());
    }
    qputenv("HOME", home.path().toLocal8Bit());
}

}  // namespace glyph::test
