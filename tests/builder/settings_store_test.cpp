/*
 * Exercises the persistent settings on INI files in temporary folders and checks the table that
 * gives a setting its section, name and default. The first test writes through one store, lets it
 * go, and reads back through a second one on the same path. The second gives a path that cannot be
 * created and expects both kinds of write to report it. The last needs no store: it compares
 * sample rows, then walks the whole table for order and duplicates.
 */
#include "builder/common/settings_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <utility>

namespace glyph {
namespace {

TEST(SettingsStore, AbsentValuesGiveTheTablesDefaultAndWritesPersist) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("glyphary.ini"));
    {
        // The block destroys this store before the second one opens the same path. Nothing has
        // been written yet, so the first reads can only give defaults.
        SettingsStore store(ini);
        EXPECT_EQ(store.ReadInt(Setting::SoundOn), 1);
        EXPECT_EQ(store.ReadInt(Setting::Pane2Width), 250);
        EXPECT_EQ(store.ReadInt(Setting::ShowCmd), -1);
        EXPECT_EQ(store.Read(Setting::IconDirectory), QVariant(QString()));
        EXPECT_FALSE(store.Contains(Setting::Pane1Width));
        EXPECT_TRUE(store.Write(Setting::Pane1Width, 321));
        EXPECT_TRUE(store.Write(RecentFile(Pane::One, 1), QStringLiteral("/a b/c.icl")));
        // A flag is kept as the integer the registry holds, not as "true".
        EXPECT_TRUE(store.Write(Setting::SoundOn, false));
        EXPECT_TRUE(store.Write(Setting::MouseCopy, true));
        // Several at once, each kept as its own type.
        const std::pair<Setting, QVariant> several[] = {{Setting::Pane2Width, QStringLiteral("77")},
                                                        {RecentFile(Pane::Two, 2), 5}};
        EXPECT_TRUE(store.WriteAll(several));
    }
    SettingsStore again(ini);
    EXPECT_TRUE(again.Contains(Setting::Pane1Width));
    EXPECT_EQ(again.ReadInt(Setting::Pane1Width), 321);
    EXPECT_EQ(again.ReadString(RecentFile(Pane::One, 1)), QStringLiteral("/a b/c.icl"));
    EXPECT_EQ(again.ReadString(RecentFile(Pane::Two, 1)), QString());
    // The raw QSettings value is read because ReadInt could hide how a flag was stored: false must
    // be kept as 0 and true as 1.
    EXPECT_EQ(again.qsettings().value(QStringLiteral("Options/Sound on")).toString(), "0");
    EXPECT_EQ(again.qsettings().value(QStringLiteral("Options/Mouse copy")).toString(), "1");
    // The two values went in with their types swapped, 77 as text and 5 as an integer. They come
    // back as an integer and as text, so the setting fixes the type, not the caller.
    EXPECT_EQ(again.Read(Setting::Pane2Width), QVariant(77));
    EXPECT_EQ(again.Read(RecentFile(Pane::Two, 2)), QVariant(QStringLiteral("5")));
    // A value that is not a number reads as the default.
    again.qsettings().setValue(QStringLiteral("View/Toolbars"), QStringLiteral("x"));
    // The expected 1 is the table's default; a plain conversion of "x" to a number would give 0.
    EXPECT_EQ(again.ReadInt(Setting::Toolbars), 1);
}

TEST(SettingsStore, WriteToAnUnwritableStoreReportsFailure) {
    QTemporaryDir dir;
    // A store whose folder is a plain file cannot be written, whatever the user's rights.
    const QString plain = dir.filePath(QStringLiteral("plain"));
    QFile(plain).open(QIODevice::WriteOnly);
    SettingsStore store(plain + QStringLiteral("/ro.ini"));
    EXPECT_FALSE(store.Write(Setting::SoundOn, 0));
    const std::pair<Setting, QVariant> several[] = {{Setting::SoundOn, 0}, {Setting::MouseCopy, 0}};
    EXPECT_FALSE(store.WriteAll(several));
}

TEST(SettingsStore, TableHoldsEveryValueWithItsPlaceAndDefault) {
    struct Row {
        Setting setting;
        const char* section;
        const char* name;
        QVariant value;
    };
    const Row rows[] = {
        {Setting::IconDirectory, "Options", "Icon directory", QString()},
        {Setting::SoundOn, "Options", "Sound on", 1},
        {Setting::MouseCopy, "Options", "Mouse copy", 1},
        {Setting::NumbersOn, "Options", "Numbers on", 1},
        {Setting::Pane1Width, "Settings", "Pane 1 Width", 250},
        {Setting::Pane2Width, "Settings", "Pane 2 Width", 250},
        {Setting::PlacementFlags, "Settings", "flags", -1},
        {Setting::ShowCmd, "Settings", "showCmd", -1},
        {Setting::NormalLeft, "Settings", "x1", -1},
        {Setting::NormalBottom, "Settings", "y2", -1},
        {Setting::Toolbars, "View", "Toolbars", 1},
        {Setting::StatusBar, "View", "Status Bar", 1},
        {RecentFile(Pane::One, 1), "MRU File List 1", "1", QString()},
        {RecentFile(Pane::Two, 4), "MRU File List 2", "4", QString()},
        {Setting::PreviewPages, "Settings", "PreviewPages", 0},
        {StdRecentFileEntry(1), "Recent File List", "File1", QVariant()},
        {StdRecentFileEntry(4), "Recent File List", "File4", QVariant()},
    };
    for (const auto& r : rows) {
        const SettingDef& def = Def(r.setting);
        EXPECT_STREQ(def.section, r.section);
        EXPECT_STREQ(def.name, r.name);
        EXPECT_EQ(def.defaultValue, r.value) << r.section << "/" << r.name;
    }
    // Indexed by the enum, and no two rows share a place.
    QSet<QString> places;
    for (std::size_t i = 0; i < SettingsTable().size(); ++i) {
        const SettingDef& def = SettingsTable()[i];
        // A row's position must equal its enum value. A row inserted in the wrong place shifts
        // those after it, and the check fails from there on.
        EXPECT_EQ(static_cast<std::size_t>(def.setting), i);
        places.insert(QString::fromLatin1(def.section) + '/' + QString::fromLatin1(def.name));
    }
    // The set drops repeats, so two rows with the same section and name leave it one short of the
    // table; such settings would overwrite each other in the file.
    EXPECT_EQ(places.size(), static_cast<qsizetype>(SettingsTable().size()));
}

}  // namespace
}  // namespace glyph
