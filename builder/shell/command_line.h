// The file named on Glyphary's command line: the whole command line is one file name.
#pragma once

#include <QString>
#include <QStringList>

namespace glyph {

// The arguments after the program's name, joined by blanks; a leading double quote is
// skipped and the text is cut at its last double quote. Empty when nothing is named.
QString CommandLineFileName(const QStringList& arguments);
// The name made absolute, with a symbolic link (or a Windows shortcut) resolved.
QString ResolveCommandLineFile(const QString& name);

}  // namespace glyph
