#include "file_type.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

#include "builder/res/resources.h"

namespace glyph {
namespace {

const QString kPattern = QStringLiteral("*.icl");

QStringList SystemDataDirs() {
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share:/usr/share");
    return dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// The type of "*.icl" in a compiled globs2 file ("weight:type:pattern[:flags]").
QString TypeInGlobs(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#'))) continue;
        const QStringList fields = line.split(QLatin1Char(':'));
        if (fields.size() >= 3 && fields[2].compare(kPattern, Qt::CaseInsensitive) == 0)
            return fields[1];
    }
    return {};
}

// The type of "*.icl" among source packages not compiled yet.
QString TypeInPackages(const QString& dir) {
    static const QRegularExpression typeRe(
        QStringLiteral("<mime-type\\s+type=\"([^\"]+)\"(.*?)</mime-type>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression globRe(QStringLiteral("<glob\\s+pattern=\"\\*\\.icl\""),
                                           QRegularExpression::CaseInsensitiveOption);
    const QDir packages(dir);
    for (const QString& name : packages.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        QFile f(packages.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(f.read(1 << 20));
        for (auto it = typeRe.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            if (globRe.match(match.captured(2)).hasMatch()) return match.captured(1);
        }
    }
    return {};
}

QString DesktopExecQuote(const QString& program) {
    QString quoted = program;
    // Inside the quotes of an Exec line: backslash, quote, backtick and dollar are escaped.
    for (const char* c : {"\\", "\"", "`", "$"})
        quoted.replace(QLatin1String(c), QLatin1String("\\") + QLatin1String(c));
    // Then the value as a whole is a desktop-file string, where a backslash is escaped once
    // more, and a per cent sign is doubled so that it is no field code.
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    quoted.replace(QLatin1String("%"), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Writes the file unless it already holds text; changed tells whether it wrote.
bool WriteText(const QString& path, const QByteArray& text, bool* changed = nullptr) {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == text) return true;
    if (changed) *changed = true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(text);
    return f.commit();
}

// Rebuilds the desktop's caches of a directory; a missing tool is no error.
void RunUpdater(const QString& tool, const QString& dir) {
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty()) return;
    QProcess process;
    process.start(exe, {dir});
    if (process.waitForStarted(2000) && !process.waitForFinished(5000)) process.kill();
    process.waitForFinished(1000);
}

}  // namespace

bool IsInstalledProgram(const QString& program) {
    // An installation puts the program in <prefix>/bin and the type and the entry in
    // <prefix>/share, where every user's desktop finds them.
    const QFileInfo exe(program);
    const QDir prefix(exe.absolutePath() + QStringLiteral("/.."));
    if (QFileInfo(exe.absolutePath()).fileName() != QLatin1String("bin")) return false;
    return QFileInfo::exists(
               prefix.filePath(QStringLiteral("share/applications/glyphary.desktop"))) &&
           QFileInfo::exists(prefix.filePath(QStringLiteral("share/mime/packages/glyphary.xml")));
}

QString UserDataDir() {
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty()) return xdg;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QString IclAssociation() {
    const QString user = UserDataDir() + QStringLiteral("/mime");
    QString type = TypeInPackages(user + QStringLiteral("/packages"));
    if (type.isEmpty()) type = TypeInGlobs(user + QStringLiteral("/globs2"));
    for (const QString& dir : SystemDataDirs()) {
        if (!type.isEmpty()) break;
        type = TypeInGlobs(dir + QStringLiteral("/mime/globs2"));
    }
    return type;
}

bool RegisterIclFileType(const QString& program) {
    // One line of a desktop file cannot hold a line break.
    if (program.contains(QLatin1Char('\n')) || program.contains(QLatin1Char('\r'))) return false;
    // An installed program is registered by its installation; a copy for the user would
    // only shadow it.
    if (IsInstalledProgram(program)) return true;
    const QString current = IclAssociation();
    if (!current.isEmpty() && current != QLatin1String(kIclMimeType)) return false;

    const QString data = UserDataDir();
    const QByteArray mime =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" +
        QByteArray(kIclMimeType) +
        "\">\n"
        "    <comment>Icon Library</comment>\n"
        "    <glob pattern=\"*.icl\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    const QByteArray desktop =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Glyphary\n"
        "GenericName=Icon Library Builder\n"
        "Comment=Build icon libraries from the icons of programs, libraries and icon files\n"
        "Exec=" +
        DesktopExecQuote(program).toUtf8() +
        " %f\n"
        "Icon=glyphary\n"
        "Terminal=false\n"
        "Categories=Graphics;\n"
        "MimeType=" +
        QByteArray(kIclMimeType) + ";\n";
    bool mimeChanged = false;
    bool desktopChanged = false;
    if (!WriteText(data + QStringLiteral("/mime/packages/glyphary.xml"), mime, &mimeChanged))
        return false;
    if (!WriteText(data + QStringLiteral("/applications/glyphary.desktop"), desktop,
                   &desktopChanged))
        return false;
    InitResources();
    QFile icon(QStringLiteral(":/glyphary/icons/glyphary_128.png"));
    const QString iconPath = data + QStringLiteral("/icons/hicolor/128x128/apps/glyphary.png");
    if (icon.open(QIODevice::ReadOnly)) WriteText(iconPath, icon.readAll());
    // Only a change needs the caches rebuilt; most starts write nothing.
    if (mimeChanged)
        RunUpdater(QStringLiteral("update-mime-database"), data + QStringLiteral("/mime"));
    if (desktopChanged)
        RunUpdater(QStringLiteral("update-desktop-database"),
                   data + QStringLiteral("/applications"));
    return true;
}

}  // namespace glyph
