// Where skimlet.ini lives: beside the program, so a copy of Skimlet carries its settings
// with it; in the user's configuration directory when the program's directory cannot be
// written (an installed program), so the settings still persist.
#pragma once

#include <QString>

namespace skimlet {

inline constexpr char kSettingsFileName[] = "skimlet.ini";

QString SettingsFilePath(const QString& programDir, const QString& configDir);
// The same for this process: the program's directory, else the user's configuration
// directory's "skimlet" folder.
QString SettingsFilePath();

}  // namespace skimlet
