// The .icl file type in the desktop, registered at every start: a freedesktop MIME type for
// "*.icl" and a desktop entry that opens such files with Glyphary, written into the user's
// data directory ($XDG_DATA_HOME, else ~/.local/share); on Windows the "IconLibFile" class
// of the user's registry. Either way .icl itself is claimed only while it has no
// association yet or already names Glyphary's type.
#pragma once

#include <QString>

namespace glyph {

inline constexpr char kIclMimeType[] = "application/x-glyphary-icon-library";

// The user's data directory.
QString UserDataDir();
// The MIME type that "*.icl" belongs to now (the user's own types first), or empty.
QString IclAssociation();
// True when program runs from an installation (<prefix>/bin beside <prefix>/share holding
// Glyphary's desktop entry and MIME package).
bool IsInstalledProgram(const QString& program);
// Writes the MIME package and the desktop entry for program; false when .icl belongs to
// another type or a file could not be written (nothing is reported). An installed program
// needs neither: nothing is written and the answer is true.
bool RegisterIclFileType(const QString& program);

}  // namespace glyph
