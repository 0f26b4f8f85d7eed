#include "builder/shell/settings_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace glyph {
namespace {

TEST(SettingsStore, AbsentValuesGiveTheCallersDefaultAndWritesPersist) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("glyphary.ini"));
    {
        SettingsStore store(ini);
        EXPECT_EQ(store.ReadInt(QStringLiteral("Options"), QStringLiteral("Sound on"), 1), 1);
        EXPECT_EQ(store.ReadString(QStringLiteral("Options"), QStringLiteral("Icon directory"),
                                   QStringLiteral("dflt")),
                  QStringLiteral("dflt"));
        EXPECT_TRUE(
            store.WriteInt(QStringLiteral("Settings"), QStringLiteral("Pane 1 Width"), 321));
        EXPECT_TRUE(store.WriteString(QStringLiteral("MRU File List 1"), QStringLiteral("1"),
                                      QStringLiteral("/a b/c.icl")));
    }
    SettingsStore again(ini);
    EXPECT_EQ(again.ReadInt(QStringLiteral("Settings"), QStringLiteral("Pane 1 Width"), 250), 321);
    EXPECT_EQ(again.ReadString(QStringLiteral("MRU File List 1"), QStringLiteral("1"), {}),
              QStringLiteral("/a b/c.icl"));
    // A value that is not a number reads as the default.
    EXPECT_TRUE(
        again.WriteString(QStringLiteral("View"), QStringLiteral("Toolbars"), QStringLiteral("x")));
    EXPECT_EQ(again.ReadInt(QStringLiteral("View"), QStringLiteral("Toolbars"), 1), 1);
}

TEST(SettingsStore, WriteToAnUnwritableStoreReportsFailure) {
    QTemporaryDir dir;
    // A store whose folder is a plain file cannot be written, whatever the user's rights.
    const QString plain = dir.filePath(QStringLiteral("plain"));
    QFile(plain).open(QIODevice::WriteOnly);
    SettingsStore store(plain + QStringLiteral("/ro.ini"));
    EXPECT_FALSE(store.WriteInt(QStringLiteral("Options"), QStringLiteral("Sound on"), 0));
}

TEST(SettingsStore, TableHoldsEveryValueWithItsDefault) {
    struct Row {
        const char* section;
        const char* name;
        QVariant value;
    };
    const Row rows[] = {
        {"Options", "Icon directory", QString()},
        {"Options", "Sound on", 1},
        {"Options", "Mouse copy", 1},
        {"Options", "Numbers on", 1},
        {"Settings", "Pane 1 Width", 250},
        {"Settings", "Pane 2 Width", 250},
        {"Settings", "flags", -1},
        {"Settings", "showCmd", -1},
        {"Settings", "x1", -1},
        {"Settings", "y2", -1},
        {"View", "Toolbars", 1},
        {"View", "Status Bar", 1},
        {"MRU File List 2", "4", QString()},
        {"Settings", "PreviewPages", 0},
        {"Recent File List", "File1", QVariant()},
    };
    for (const auto& r : rows) {
        const SettingDef* def = FindSetting(QLatin1String(r.section), QLatin1String(r.name));
        ASSERT_NE(def, nullptr) << r.section << "/" << r.name;
        EXPECT_EQ(def->defaultValue, r.value) << r.section << "/" << r.name;
    }
    EXPECT_EQ(FindSetting(QStringLiteral("Options"), QStringLiteral("Nope")), nullptr);
}

}  // namespace
}  // namespace glyph
