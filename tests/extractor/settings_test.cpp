/*
 * Tests how settings are stored: the number and colour formats, the lines of the INI file and the
 * choice of its folder. Numbers and colours go through free functions alone. The file tests put
 * bytes into a temporary folder, work on them through TProfileFile and then check the parsed
 * values or the raw file. Where a write is read back through the class, a second object on the
 * same path does it, so nothing kept in the writing object can answer.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "extractor/colour_value.h"
#include "extractor/profile_file.h"
#include "extractor/settings_location.h"
#include "support/test_files.h"

using namespace skimlet;

// GoogleTest finds this by argument-dependent lookup in QString's own, global namespace. Moved
// into the unnamed namespace below it would not be found, and failures would not show the quoted
// text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

TEST(ProfileInteger, ReadsHexadecimalAfterTheBarePrefixOnly) {
    // 0x8000000F is 2147483663 unsigned; less 4294967296 that is -2147483633, so both spellings
    // name the same 32 bits. One past 32 bits, 4294967296 or 0x100000000, gives no value instead
    // of wrapping to 0.
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"16777215", 16777215},
        {"-2147483633", static_cast<std::int32_t>(0x8000000F)},
        {"0x8000000F", static_cast<std::int32_t>(0x8000000F)},
        {"0xff0000", 0xFF0000},
        {"0X10", 16},
        {" 42 ", 42},
        {"0x", std::nullopt},
        {"0xG1", std::nullopt},
        {"12abc", std::nullopt},
        {"", std::nullopt},
        {"4294967296", std::nullopt},
        {"0x100000000", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseProfileInteger(QString::fromUtf8(c.text)), c.value);
    }
    EXPECT_EQ(ProfileIntegerText(static_cast<std::int32_t>(0x8000000F)), "-2147483633");
}

TEST(ColourValue, PlainAndSystemColours) {
    QPalette p;
    p.setColor(QPalette::Button, QColor(1, 2, 3));
    p.setColor(QPalette::Highlight, QColor(4, 5, 6));
    // Red is the lowest byte: 0x00332211 splits into red 0x11, green 0x22 and blue 0x33.
    EXPECT_EQ(ResolveColour(0x00332211, p), QColor(0x11, 0x22, 0x33)) << "0x00BBGGRR";
    EXPECT_EQ(ResolveColour(kButtonFace, p), QColor(1, 2, 3));
    EXPECT_EQ(ResolveColour(0x8000000D, p), QColor(4, 5, 6)) << "highlight";
    // With the top bit set the low byte is an index, not a red of 255, and an unknown index falls
    // back to black.
    EXPECT_EQ(ResolveColour(0x800000FF, p), QColor(Qt::black)) << "no such system colour";
    EXPECT_EQ(ColourValue(QColor(0x11, 0x22, 0x33)), 0x00332211u);
}

TEST(ProfileFile, MatchesWithoutCaseAndKeepsOtherLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath("skimlet.ini");
    ASSERT_TRUE(
        glyph::test::WriteBytes(path, QByteArray("; kept\r\n[colors]\r\n background = 0x00FF00 "
                                                 "\r\nOther=1\r\n\r\n[Startup]\r\nOpened=1\r\n")));
    TProfileFile file(path);
    EXPECT_EQ(file.ReadInteger("Colors", "Background", 7), 0x00FF00);
    EXPECT_EQ(file.ReadInteger("Colors", "Selected", 7), 7) << "absent: the default";
    ASSERT_TRUE(file.WriteInteger("Colors", "Selected", 255));
    ASSERT_TRUE(file.WriteInteger("COLORS", "BACKGROUND", 16));
    ASSERT_TRUE(file.WriteInteger("New", "Key", -1));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The replaced line stays in its place, loses its blanks and takes the caller's spelling of
    // the key, while the header keeps [colors]. Selected goes after the section's last entry,
    // before the blank line, and the new section follows a blank line at the end.
    EXPECT_EQ(f.readAll(),
              "; kept\r\n[colors]\r\nBACKGROUND=16\r\nOther=1\r\nSelected=255\r\n\r\n[Startup]\r\n"
              "Opened=1\r\n\r\n[New]\r\nKey=-1\r\n");
    EXPECT_EQ(TProfileFile(path).ReadInteger("colors", "selected", 0), 255);
}

TEST(ProfileFile, TextOneLineCannotHoldIsRefusedAndTheFileKept) {
    QTemporaryDir dir;
    const QString path = dir.filePath("skimlet.ini");
    const QByteArray before("[Colors]\nBackground=1\n[Startup]\nOpened=1\n");
    // Each row would make a line that reads back as something else: the key "[Startup" with the
    // value "]" would give "[Startup=]", which has the brackets of a section header.
    const struct {
        const char* name;
        const char *section, *key, *value;
    } cases[] = {
        // A line break would add lines of its own: here a second, earlier "Opened".
        {"value with a line break", "Colors", "Grid", "1\n[Startup]\nOpened=0"},
        {"value with a carriage return", "Colors", "Grid", "1\r"},
        {"key with a line break", "Colors", "A\nB", "1"},
        {"section with a line break", "Col\nors", "Grid", "1"},
        {"key with an equals sign", "Colors", "Back=ground", "2"},
        {"key read as a comment", "Colors", ";Grid", "2"},
        {"key read as a section", "Colors", "[Startup", "]"},
        {"empty key", "Colors", "", "2"},
        {"key with blanks around it", "Colors", " Grid", "2"},
        {"section with blanks around it", "Colors ", "Grid", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(glyph::test::WriteBytes(path, before));
        TProfileFile file(path);
        EXPECT_FALSE(file.WriteString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                      QString::fromUtf8(c.value)));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        // The default 9 differs from the stored 1 and from the 0 a row tries to slip in, so a lost
        // entry and a changed one can be told apart.
        EXPECT_EQ(TProfileFile(path).ReadInteger("Startup", "Opened", 9), 1);
    }
    // Blanks inside a name and around a value are fine: the value reads back trimmed.
    TProfileFile file(path);
    ASSERT_TRUE(file.WriteString("Colors", "Grid Lines", " 3 "));
    EXPECT_EQ(TProfileFile(path).ReadString("colors", "grid lines"), "3");
}

TEST(ProfileFile, AnUnwritablePlaceOrAnOversizedFileIsLeftAlone) {
    QTemporaryDir dir;
    // A plain file used as a folder fails for every user, whereas a folder without write
    // permission would not stop root.
    const QString blocker = dir.filePath("file");
    ASSERT_TRUE(glyph::test::WriteBytes(blocker, QByteArray("x")));
    TProfileFile under(blocker + "/skimlet.ini");  // a folder that cannot exist
    EXPECT_FALSE(under.WriteInteger("Startup", "Opened", 1));

    const QString big = dir.filePath("big.ini");
    QByteArray bytes("[Colors]\nBackground=1\n");
    // 2 << 20 is 2097152 bytes of semicolons after 22 bytes of real entries. Background=1 stands
    // at the very start, yet the read below gives the default, so an oversized file is not read
    // even in part.
    bytes.append(QByteArray(2 << 20, ';'));
    ASSERT_TRUE(glyph::test::WriteBytes(big, bytes));
    TProfileFile file(big);
    EXPECT_EQ(file.ReadInteger("Colors", "Background", 9), 9);
    EXPECT_FALSE(file.WriteInteger("Colors", "Background", 2));
    EXPECT_EQ(QFileInfo(big).size(), bytes.size());
}

TEST(SettingsLocation, BesideTheProgramElseInTheUsersConfiguration) {
    QTemporaryDir dir;
    const QString program = dir.filePath("bin");
    const QString config = dir.filePath("config/skimlet");
    ASSERT_TRUE(QDir().mkpath(program));
    EXPECT_EQ(SettingsFilePath(program, config), program + "/skimlet.ini");

    // A program folder that cannot be written: the settings move to the user's folder.
    const QString blocker = dir.filePath("not-a-folder");
    ASSERT_TRUE(glyph::test::WriteBytes(blocker, QByteArray("x")));
    EXPECT_EQ(SettingsFilePath(blocker + "/bin", config), config + "/skimlet.ini");
    TProfileFile moved(SettingsFilePath(blocker + "/bin", config));
    // The test makes neither config nor config/skimlet, so this write can succeed only once both
    // levels exist.
    EXPECT_TRUE(moved.WriteInteger("Startup", "Opened", 1)) << "its folder is made";
    EXPECT_TRUE(QFile::exists(config + "/skimlet.ini"));
}

}  // namespace
