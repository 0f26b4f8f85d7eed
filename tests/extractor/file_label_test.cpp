/*
 * Checks how a label splits a path at its separator and shortens it to its own width, dropping
 * elements from one side and putting an ellipsis in their place. The tests measure texts in one
 * fixed font and size the label to fit a chosen text, so the expected caption follows from pixel
 * widths. They also check that a change of size, direction, separator or name is laid out anew,
 * and that setting a value again leaves the caption alone.
 */
#include "extractor/file_label.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

using skimlet::TDirection;
using skimlet::TFileLabel;

// GoogleTest finds this printer through the namespace of its argument, so it has to stay in the
// global one beside QString, outside the unnamed namespace below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// One fixed font whose widths add up exactly (monospaced, whole-pixel advances, no
// kerning), so "just wide enough for" a text is that text's width.
QFont FixedFont() {
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(11);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

int Width(const QString& text) { return QFontMetrics(FixedFont()).horizontalAdvance(text); }

struct LabelCase {
    const char* what;
    const char* path;
    const char* separator;
    TDirection direction;
    const char* fitFor;  // the label is just wide enough for this text
    int extra;           // pixels added to that width
    const char* shown;
};

const char kWinPath[] = R"(C:\Program Files\Tools\Bin\app.exe)";

// A search adds elements one at a time and stops at the first that does not fit. With room for
// C:\...\a\b\app.exe, b goes in, the long element does not, and the short a behind it is not
// tried, although it would fit.
const LabelCase kCases[] = {
    {"a path that fits is whole", kWinPath, "\\", TDirection::drFromLeft, kWinPath, 0, kWinPath},
    {"one pixel short and it is shortened", kWinPath, "\\", TDirection::drFromLeft, kWinPath, -1,
     R"(C:\...\Tools\Bin\app.exe)"},
    {"from the left, elements next to the drive go", kWinPath, "\\", TDirection::drFromLeft,
     R"(C:\...\Bin\app.exe)", 0, R"(C:\...\Bin\app.exe)"},
    {"from the right, elements next to the name go", kWinPath, "\\", TDirection::drFromRight,
     R"(C:\Program Files\...\app.exe)", 0, R"(C:\Program Files\...\app.exe)"},
    {"no drive: nothing before the ellipsis", R"(tools\bin\app.exe)", "\\", TDirection::drFromLeft,
     R"(...\bin\app.exe)", 0, R"(...\bin\app.exe)"},
    {"too narrow for the drive: ellipsis and name", kWinPath, "\\", TDirection::drFromLeft,
     R"(C:\...\app.exe)", -1, R"(...\app.exe)"},
    {"narrower still: the name alone", kWinPath, "\\", TDirection::drFromLeft, R"(...\app.exe)", 0,
     "app.exe"},
    {"the first element that does not fit ends the search",
     R"(C:\a\a-much-longer-element\b\app.exe)", "\\", TDirection::drFromLeft,
     R"(C:\...\a\b\app.exe)", 0, R"(C:\...\b\app.exe)"},
    {"the same from the right", R"(C:\a\a-much-longer-element\b\app.exe)", "\\",
     TDirection::drFromRight, R"(C:\a\b\...\app.exe)", 0, R"(C:\a\...\app.exe)"},
    {"a slash path has no drive", "/home/user/programs/tools/app.exe", "/", TDirection::drFromLeft,
     ".../tools/app.exe", 0, ".../tools/app.exe"},
    {"a slash path from the right keeps its leading empty element",
     "/home/user/programs/tools/app.exe", "/", TDirection::drFromRight, "/home/.../app.exe", 0,
     "/home/.../app.exe"},
    {"an empty file name gives an empty caption", "", "\\", TDirection::drFromLeft, "", 100, ""},
};

TEST(FileLabel, ShortensPathsToTheLabelsWidth) {
    ASSERT_EQ(Width("C:\\...\\"), Width("C:") + Width("\\") + Width("...") + Width("\\"))
        << "the test font's widths must add up";
    for (const LabelCase& c : kCases) {
        SCOPED_TRACE(c.what);
        TFileLabel label;
        label.setFont(FixedFont());
        label.SetSeparator(QString::fromUtf8(c.separator));
        label.SetDirection(c.direction);
        // The label is hidden here, so its resize event is held back. The name is set after the
        // size so that its layout already uses the new width.
        label.resize(Width(QString::fromUtf8(c.fitFor)) + c.extra, 13);
        label.SetFileName(QString::fromUtf8(c.path));
        EXPECT_EQ(label.Caption(), QString::fromUtf8(c.shown));
    }
}

TEST(FileLabel, LaysOutAgainOnEveryChange) {
    TFileLabel label;
    label.setFont(FixedFont());
    label.show();  // a hidden widget hears of its new size only when shown
    label.resize(Width(kWinPath), 13);
    label.SetFileName(kWinPath);
    EXPECT_EQ(label.Caption(), kWinPath);

    label.resize(Width(R"(C:\...\Bin\app.exe)"), 13);
    EXPECT_EQ(label.Caption(), R"(C:\...\Bin\app.exe)") << "resizing lays out at once";

    // The width still holds 18 characters. C:\Program Files\...\app.exe needs 28, so no folder can
    // stay and the 14 characters of C:\...\app.exe are shown.
    label.SetDirection(TDirection::drFromRight);
    EXPECT_EQ(label.Caption(), R"(C:\...\app.exe)") << "Program Files does not fit here";
    EXPECT_EQ(label.Parts().size(), 5) << "the direction keeps the parts";

    // The path has no slash, so its single part is the whole text, which is not a bare drive such
    // as C: even though it begins with one.
    label.SetSeparator("/");
    EXPECT_EQ(label.Parts().size(), 1);
    EXPECT_FALSE(label.HasDrive());
    EXPECT_EQ(label.Caption(), kWinPath) << "one part: clipped, never shortened";

    label.SetFileName(QString());
    EXPECT_EQ(label.Caption(), "");
}

TEST(FileLabel, SplitsAtEverySeparator) {
    TFileLabel label;
    label.SetFileName(R"(C:\dir\file.exe)");
    EXPECT_EQ(label.Parts(), QStringList({"C:", "dir", "file.exe"}));
    EXPECT_TRUE(label.HasDrive());
    // Three separators make four parts; those at either end leave an empty part.
    label.SetFileName(R"(\lead\trail\)");
    EXPECT_EQ(label.Parts(), QStringList({"", "lead", "trail", ""}));
    EXPECT_FALSE(label.HasDrive());
    label.SetFileName("C:");
    EXPECT_TRUE(label.HasDrive()) << "a drive alone is still a drive";
    label.SetFileName("x:");
    EXPECT_TRUE(label.HasDrive());
    label.SetFileName(":");
    EXPECT_FALSE(label.HasDrive()) << "one character is no drive";

    // Past 255 characters, every separator still splits.
    QStringList many;
    // Sixty names of 5 characters and 59 separators make 359; the drive and file name bring the
    // path to 370. The parts are 1 + 60 + 1 = 62, with dir59 at index 60.
    for (int i = 0; i < 60; ++i) many << QStringLiteral("dir%1").arg(i, 2, 10, QLatin1Char('0'));
    label.SetFileName(QStringLiteral("C:\\") + many.join(u'\\') + QStringLiteral("\\app.exe"));
    ASSERT_GT(label.FileName().size(), 255);
    EXPECT_EQ(label.Parts().size(), 62);
    EXPECT_EQ(label.Parts().at(60), "dir59");
}

TEST(FileLabel, SettingTheSameValueChangesNothing) {
    TFileLabel label;
    label.setFont(FixedFont());
    label.resize(40, 13);
    label.SetFileName(kWinPath);
    const QString shown = label.Caption();
    label.SetFileName(kWinPath);
    // A new label already splits at the backslash and shortens from the left, so neither this call
    // nor the next changes a value.
    label.SetSeparator("\\");
    label.SetDirection(TDirection::drFromLeft);
    EXPECT_EQ(label.Caption(), shown);
}

}  // namespace
