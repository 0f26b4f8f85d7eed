// Glyphary's persisted values: one table of every value with its section, name, type and
// default, indexed by Setting, and one typed store over QSettings("Tallowmere", "Glyphary")
// that reads and writes only through the table.
#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>
#include <span>
#include <utility>

#include "builder/common/pane.h"

namespace glyph {

// Every value the program persists, in table order.
enum class Setting : int {
    IconDirectory,
    SoundOn,
    MouseCopy,
    NumbersOn,  // written by the Options dialog, never read: numbers always show
    Pane1Width,
    Pane2Width,
    PlacementFlags,
    ShowCmd,
    NormalLeft,
    NormalTop,
    NormalRight,   // exclusive
    NormalBottom,  // exclusive
    PreviewPages,
    Toolbars,
    StatusBar,
    RecentPane1,  // four entries of File 1, the most recent first: RecentFile(Pane::One, 1..4)
    RecentPane2 = RecentPane1 + 4,
    StdRecentFile = RecentPane2 + 4,  // files opened from the command line: StdRecentFile(1..4)
    Count = StdRecentFile + 4,
};

// Entry k (1 to 4) of a pane's recent-file list.
constexpr Setting RecentFile(Pane pane, int k) {
    return static_cast<Setting>(
        static_cast<int>(pane == Pane::One ? Setting::RecentPane1 : Setting::RecentPane2) + k - 1);
}
// Entry k (1 to 4) of the list of files opened from the command line, which no menu shows.
constexpr Setting StdRecentFileEntry(int k) {
    return static_cast<Setting>(static_cast<int>(Setting::StdRecentFile) + k - 1);
}

enum class SettingType { Integer, String };

struct SettingDef {
    Setting setting;
    const char* section;
    const char* name;
    SettingType type;
    QVariant defaultValue;  // null: absent (no default of its own)
};

// The whole table, indexed by Setting.
std::span<const SettingDef> SettingsTable();
const SettingDef& Def(Setting setting);

class SettingsStore {
  public:
    // The user's store: the registry key HKCU\Software\Tallowmere\Glyphary on Windows.
    SettingsStore();
    // A store in an .ini file of its own; tests use it so that they never touch the user's.
    explicit SettingsStore(const QString& iniPath);

    // The stored value as the setting's type; its default when absent or unreadable.
    QVariant Read(Setting setting) const;
    int ReadInt(Setting setting) const { return Read(setting).toInt(); }
    QString ReadString(Setting setting) const { return Read(setting).toString(); }
    // Stores the value as the setting's type; false when the store could not be written.
    bool Write(Setting setting, const QVariant& value);
    // Stores several values with one write of the store underneath.
    bool WriteAll(std::span<const std::pair<Setting, QVariant>> values);
    bool Contains(Setting setting) const;

    // The store underneath, for tests that look at what was written.
    QSettings& qsettings() { return *m_settings; }

  private:
    std::unique_ptr<QSettings> m_settings;
};

// The store the program uses; tests point it at a temporary file with SetSettingsFile.
SettingsStore& AppSettings();
void SetSettingsFile(const QString& iniPath);

}  // namespace glyph
