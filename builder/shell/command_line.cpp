/*
 * Turns the program's arguments into one file name, then into the path to open.
 */
#include "command_line.h"

#include <QFileInfo>

namespace glyph {

QString CommandLineFileName(const QStringList& arguments) {
    QString line = arguments.join(QLatin1Char(' '));
    // The leading quote goes first, or a line with no closing quote, such as "a.icl, would be cut
    // to nothing below.
    if (line.startsWith(QLatin1Char('"'))) line.remove(0, 1);
    const qsizetype lastQuote = line.lastIndexOf(QLatin1Char('"'));
    if (lastQuote >= 0) line.truncate(lastQuote);
    return line.trimmed().isEmpty() ? QString() : line;
}

QString ResolveCommandLineFile(const QString& name) {
    const QFileInfo info(name);
    QString path = info.absoluteFilePath();
    if (info.isSymLink() || info.isShortcut()) {
        const QString target = info.symLinkTarget();
        if (!target.isEmpty()) path = target;
    }
    return path;
}

}  // namespace glyph
