// Glyphary's pictures by resource id, from the bundled resource file.
#pragma once

#include <QIcon>
#include <QString>

namespace glyph {

enum ResourceId : int {
    kIdrMainFrame = 128,     // program icon, menu, accelerators, File 1 toolbar
    kIdrToolbar2 = 131,      // File 2 toolbar
    kIdiStop = 134,          // the stop button's red disc
    kIdiSeveralIcons = 142,  // drag picture standing for several icons
};

// Registers the bundled resources; every function below does it first.
void InitResources();

QIcon ProgramIcon();
// The stop disc and the several-icons picture.
QIcon ResourceIcon(int id);
// The toolbar picture of a command; a null icon when the command has none.
QIcon CommandPicture(int commandId);
// The bundled help pages.
QString HelpPageUrl(const QString& page);

}  // namespace glyph
