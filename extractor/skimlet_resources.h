// Skimlet's bundled pictures and help pages.
#pragma once

#include <QIcon>
#include <QString>

namespace skimlet {

// The program icon at every size it comes in.
QIcon ProgramIcon();
// The URL of a bundled help page ("skimlet.html", optionally with "#anchor").
QString HelpPageUrl(const QString& page);

}  // namespace skimlet
