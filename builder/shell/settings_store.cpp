/*
 * Keeps values under section/name keys in one QSettings object and tells the caller of each write
 * whether it succeeded. The table of defaults stands apart from the reads: ReadInt and ReadString
 * fall back on the default their caller passes and never consult the table. AppSettings creates
 * the shared store on first use and SetSettingsFile replaces it, so the file has to be chosen
 * before anyone keeps a reference to the store.
 */
#include "settings_store.h"

namespace glyph {
namespace {

// QString() gives a valid variant holding an empty string, whereas QVariant() holds nothing; the
// Recent File List entries therefore have no default at all.
const SettingDef kSettings[] = {
    {"Options", "Icon directory", SettingType::String, QString()},
    {"Options", "Sound on", SettingType::Integer, 1},
    {"Options", "Mouse copy", SettingType::Integer, 1},
    {"Options", "Numbers on", SettingType::Integer, 1},  // written, never read: always 1
    {"Settings", "Pane 1 Width", SettingType::Integer, 250},
    {"Settings", "Pane 2 Width", SettingType::Integer, 250},
    {"Settings", "flags", SettingType::Integer, -1},
    {"Settings", "showCmd", SettingType::Integer, -1},
    {"Settings", "x1", SettingType::Integer, -1},
    {"Settings", "y1", SettingType::Integer, -1},
    {"Settings", "x2", SettingType::Integer, -1},
    {"Settings", "y2", SettingType::Integer, -1},
    {"Settings", "PreviewPages", SettingType::Integer, 0},
    {"View", "Toolbars", SettingType::Integer, 1},
    {"View", "Status Bar", SettingType::Integer, 1},
    {"MRU File List 1", "1", SettingType::String, QString()},
    {"MRU File List 1", "2", SettingType::String, QString()},
    {"MRU File List 1", "3", SettingType::String, QString()},
    {"MRU File List 1", "4", SettingType::String, QString()},
    {"MRU File List 2", "1", SettingType::String, QString()},
    {"MRU File List 2", "2", SettingType::String, QString()},
    {"MRU File List 2", "3", SettingType::String, QString()},
    {"MRU File List 2", "4", SettingType::String, QString()},
    {"Recent File List", "File1", SettingType::String, QVariant()},
    {"Recent File List", "File2", SettingType::String, QVariant()},
    {"Recent File List", "File3", SettingType::String, QVariant()},
    {"Recent File List", "File4", SettingType::String, QVariant()},
};

std::unique_ptr<SettingsStore> g_store;

// QSettings takes the slash as its group separator, so "View" and "Toolbars" become the key
// Toolbars in the group View.
QString Key(const QString& section, const QString& name) { return section + '/' + name; }

}  // namespace

std::span<const SettingDef> SettingsTable() { return kSettings; }

// The match is case-sensitive. The result points into the static table, so it stays valid and must
// not be deleted; an unknown pair gives null.
const SettingDef* FindSetting(const QString& section, const QString& name) {
    for (const auto& def : kSettings)
        if (section == QLatin1String(def.section) && name == QLatin1String(def.name)) return &def;
    return nullptr;
}

SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QStringLiteral("Tallowmere"),
                                             QStringLiteral("Glyphary"))) {}

SettingsStore::SettingsStore(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

int SettingsStore::ReadInt(const QString& section, const QString& name, int defaultValue) const {
    const QVariant v = m_settings->value(Key(section, name));
    if (!v.isValid()) return defaultValue;
    bool ok = false;
    const int n = v.toInt(&ok);
    // An .ini file hands values back as text: "250" converts to 250, while "wide" fails to convert
    // and gives the default, just as a missing key does.
    return ok ? n : defaultValue;
}

QString SettingsStore::ReadString(const QString& section, const QString& name,
                                  const QString& defaultValue) const {
    const QVariant v = m_settings->value(Key(section, name));
    // A stored empty string counts as a value and is returned as it is; only a missing key gives
    // the default.
    return v.isValid() ? v.toString() : defaultValue;
}

bool SettingsStore::WriteInt(const QString& section, const QString& name, int value) {
    m_settings->setValue(Key(section, name), value);
    // Without sync() QSettings would write later, and the status checked next could not yet
    // reflect this value.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError && m_settings->isWritable();
}

bool SettingsStore::WriteString(const QString& section, const QString& name, const QString& value) {
    m_settings->setValue(Key(section, name), value);
    m_settings->sync();
    // status() holds the first error QSettings met, so false can also stem from an earlier call on
    // this object.
    return m_settings->status() == QSettings::NoError && m_settings->isWritable();
}

bool SettingsStore::Contains(const QString& section, const QString& name) const {
    return m_settings->contains(Key(section, name));
}

SettingsStore& AppSettings() {
    if (!g_store) g_store = std::make_unique<SettingsStore>();
    return *g_store;
}

// The assignment destroys the former store, and references obtained from AppSettings before it
// dangle. An empty path goes back to the user's own store.
void SetSettingsFile(const QString& iniPath) {
    g_store = iniPath.isEmpty() ? std::make_unique<SettingsStore>()
                                : std::make_unique<SettingsStore>(iniPath);
}

}  // namespace glyph
