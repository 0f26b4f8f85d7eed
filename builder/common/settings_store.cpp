/*
 * Reads and writes the program's persisted values through one table that gives each its key, type
 * and default. A Setting goes through Def to its row, the row gives the key, and the value is
 * converted to the row's type both on the way in and on the way out. The program shares one store,
 * made when it is first asked for unless a file was chosen before.
 */
#include "settings_store.h"

#include <cassert>

namespace glyph {
namespace {

using S = Setting;
using T = SettingType;

// Row order is enum order, since Def takes the setting as the index: RecentPane2 is 19, so
// RecentFile(Pane::Two, 3) is 19 + 3 - 1 = 21 and its row must stand at index 21.
const SettingDef kSettings[] = {
    {S::IconDirectory, "Options", "Icon directory", T::String, QString()},
    {S::SoundOn, "Options", "Sound on", T::Integer, 1},
    {S::MouseCopy, "Options", "Mouse copy", T::Integer, 1},
    {S::NumbersOn, "Options", "Numbers on", T::Integer, 1},
    {S::Pane1Width, "Settings", "Pane 1 Width", T::Integer, 250},
    {S::Pane2Width, "Settings", "Pane 2 Width", T::Integer, 250},
    {S::PlacementFlags, "Settings", "flags", T::Integer, -1},
    {S::ShowCmd, "Settings", "showCmd", T::Integer, -1},
    {S::NormalLeft, "Settings", "x1", T::Integer, -1},
    {S::NormalTop, "Settings", "y1", T::Integer, -1},
    {S::NormalRight, "Settings", "x2", T::Integer, -1},
    {S::NormalBottom, "Settings", "y2", T::Integer, -1},
    {S::PreviewPages, "Settings", "PreviewPages", T::Integer, 0},
    {S::Toolbars, "View", "Toolbars", T::Integer, 1},
    {S::StatusBar, "View", "Status Bar", T::Integer, 1},
    {RecentFile(Pane::One, 1), "MRU File List 1", "1", T::String, QString()},
    {RecentFile(Pane::One, 2), "MRU File List 1", "2", T::String, QString()},
    {RecentFile(Pane::One, 3), "MRU File List 1", "3", T::String, QString()},
    {RecentFile(Pane::One, 4), "MRU File List 1", "4", T::String, QString()},
    {RecentFile(Pane::Two, 1), "MRU File List 2", "1", T::String, QString()},
    {RecentFile(Pane::Two, 2), "MRU File List 2", "2", T::String, QString()},
    {RecentFile(Pane::Two, 3), "MRU File List 2", "3", T::String, QString()},
    {RecentFile(Pane::Two, 4), "MRU File List 2", "4", T::String, QString()},
    {StdRecentFileEntry(1), "Recent File List", "File1", T::String, QVariant()},
    {StdRecentFileEntry(2), "Recent File List", "File2", T::String, QVariant()},
    {StdRecentFileEntry(3), "Recent File List", "File3", T::String, QVariant()},
    {StdRecentFileEntry(4), "Recent File List", "File4", T::String, QVariant()},
};
// Catches a missing or extra row, not two rows swapped; the assert in Def finds those.
static_assert(std::size(kSettings) == static_cast<std::size_t>(Setting::Count),
              "one row per setting");

std::unique_ptr<SettingsStore> g_store;

QString Key(const SettingDef& def) {
    return QLatin1String(def.section) + QLatin1Char('/') + QLatin1String(def.name);
}

}  // namespace

std::span<const SettingDef> SettingsTable() { return kSettings; }

const SettingDef& Def(Setting setting) {
    const auto i = static_cast<std::size_t>(setting);
    assert(i < std::size(kSettings) && kSettings[i].setting == setting);
    return kSettings[i];
}

SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QStringLiteral("Tallowmere"),
                                             QStringLiteral("Glyphary"))) {}

SettingsStore::SettingsStore(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

QVariant SettingsStore::Read(Setting setting) const {
    const SettingDef& def = Def(setting);
    const QVariant v = m_settings->value(Key(def));
    // A null default also becomes an empty string here, so a string setting never reads as an
    // invalid variant.
    if (def.type == SettingType::String)
        return v.isValid() ? QVariant(v.toString()) : QVariant(def.defaultValue.toString());
    // Stays false when nothing is stored, and toInt clears it for text that is no number; either
    // way the default is used, so a Pane 1 Width of "abc" reads as 250.
    bool ok = false;
    const int n = v.isValid() ? v.toInt(&ok) : 0;
    return ok ? n : def.defaultValue.toInt();
}

bool SettingsStore::Write(Setting setting, const QVariant& value) {
    const std::pair<Setting, QVariant> one{setting, value};
    return WriteAll({&one, 1});
}

bool SettingsStore::WriteAll(std::span<const std::pair<Setting, QVariant>> values) {
    for (const auto& [setting, value] : values) {
        const SettingDef& def = Def(setting);
        m_settings->setValue(Key(def), def.type == SettingType::String ? QVariant(value.toString())
                                                                       : QVariant(value.toInt()));
    }
    // A file store is rewritten whole at each sync.
    m_settings->sync();
    // The outcome is known only after the sync, as setValue may just keep the value in memory.
    return m_settings->status() == QSettings::NoError && m_settings->isWritable();
}

bool SettingsStore::Contains(Setting setting) const {
    return m_settings->contains(Key(Def(setting)));
}

SettingsStore& AppSettings() {
    if (!g_store) g_store = std::make_unique<SettingsStore>();
    return *g_store;
}

void SetSettingsFile(const QString& iniPath) {
    // The old store is destroyed here, so a reference got earlier from AppSettings must not be
    // used after this call.
    g_store = iniPath.isEmpty() ? std::make_unique<SettingsStore>()
                                : std::make_unique<SettingsStore>(iniPath);
}

}  // namespace glyph
