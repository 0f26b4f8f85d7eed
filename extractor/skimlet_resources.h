// Skimlet's bundled pictures and help pages.
#pragma once

#include <QIcon>
#include <QString>

#include "extractor/volumes.h"

namespace skimlet {

// The program icon at every size it comes in.
QIcon ProgramIcon();
// The folder list's open or closed folder and the drive list's picture of a kind of drive,
// 16 x 16 and drawn at twice the size for screens of twice the density: the program's own,
// which look the same everywhere and cost no search through the desktop's icon themes.
QIcon FolderPicture(bool open);
QIcon DrivePicture(VolumeKind kind);
// The URL of a bundled help page ("skimlet.html", optionally with "#anchor").
QString HelpPageUrl(const QString& page);

}  // namespace skimlet
