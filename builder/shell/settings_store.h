// Glyphary's persisted values: one typed store over QSettings("Tallowmere", "Glyphary") and
// one table of every value with its section, name, type and default.
#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>
#include <span>

namespace glyph {

enum class SettingType { Integer, String };

struct SettingDef {
    const char* section;
    const char* name;
    SettingType type;
    QVariant defaultValue;  // null: absent (no default of its own)
};

// Every value the program persists.
std::span<const SettingDef> SettingsTable();
const SettingDef* FindSetting(const QString& section, const QString& name);

class SettingsStore {
  public:
    // The user's store: the registry key HKCU\Software\Tallowmere\Glyphary on Windows.
    SettingsStore();
    // A store in an .ini file of its own; tests use it so that they never touch the user's.
    explicit SettingsStore(const QString& iniPath);

    int ReadInt(const QString& section, const QString& name, int defaultValue) const;
    QString ReadString(const QString& section, const QString& name,
                       const QString& defaultValue) const;
    bool WriteInt(const QString& section, const QString& name, int value);
    bool WriteString(const QString& section, const QString& name, const QString& value);
    bool Contains(const QString& section, const QString& name) const;

    QSettings& qsettings() { return *m_settings; }

  private:
    std::unique_ptr<QSettings> m_settings;
};

// The store the program uses; tests point it at a temporary file with SetSettingsFile.
SettingsStore& AppSettings();
void SetSettingsFile(const QString& iniPath);

}  // namespace glyph
