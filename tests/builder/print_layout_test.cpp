#include "builder/panes/print_layout.h"

#include <gtest/gtest.h>

#include "builder/panes/pane_printer.h"

using glyph::PageHeading;
using glyph::PageRect;
using glyph::PageUnitsFromDevice;
using glyph::PrintLayout;

namespace {

TEST(PrintLayout, GridForPaperSizesAndMargins) {
    const struct {
        const char* what;
        int w, h;
        int columns, rows, perPage, left;
    } cases[] = {
        // US Letter less a quarter inch all round: 8 x 10.5 inches.
        {"letter", 680, 892, 10, 11, 110, 30},
        {"letter landscape", 892, 680, 13, 8, 104, 43},
        // A4 less a quarter inch: 7.77 x 11.19 inches; the grid fills the width exactly.
        {"a4", 660, 951, 10, 11, 110, 20},
        // A5 less a quarter inch.
        {"a5", 452, 660, 6, 7, 42, 40},
        // The smallest page that holds one cell, and one unit less either way.
        {"one cell", 102, 172, 1, 1, 1, 20},
        {"one unit too narrow", 101, 172, 0, 1, 0, 50},
        {"one unit too short", 102, 171, 1, 0, 0, 20},
        // The centring truncates: 3 spare units put the grid 1 unit in, 1 spare unit none.
        {"odd spare", 105, 172, 1, 1, 1, 21},
        {"one spare", 103, 172, 1, 1, 1, 20},
        {"nothing", 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const PrintLayout layout(c.w, c.h);
        EXPECT_EQ(layout.Columns(), c.columns) << c.what;
        EXPECT_EQ(layout.Rows(), c.rows) << c.what;
        EXPECT_EQ(layout.IconsPerPage(), c.perPage) << c.what;
        EXPECT_EQ(layout.HoldsIcons(), c.perPage > 0) << c.what;
        if (c.columns > 0) {
            EXPECT_EQ(layout.GridLeft(), c.left) << c.what;
        }
        // The grid stays inside the margins of 20 and above the foot.
        if (c.perPage > 0) {
            EXPECT_GE(layout.GridLeft(), 20) << c.what;
            EXPECT_LE(layout.GridLeft() + c.columns * layout.CellWidth(), c.w - 20) << c.what;
            EXPECT_LE(80 + c.rows * layout.CellHeight(), c.h - 20) << c.what;
        }
    }
}

TEST(PrintLayout, PageCountsAndTheIconsOfEachPage) {
    const PrintLayout letter(680, 892);
    const struct {
        long long icons;
        int pages;
    } counts[] = {{0, 0}, {1, 1}, {110, 1}, {111, 2}, {220, 2}, {221, 3}, {230, 3}, {10000, 91}};
    for (const auto& c : counts) EXPECT_EQ(letter.PageCount(c.icons), c.pages) << c.icons;
    EXPECT_EQ(PrintLayout(101, 892).PageCount(230), 0);

    // 230 icons: pages of 110, 110 and 10; numbering continues across pages.
    EXPECT_EQ(letter.FirstOnPage(1), 0);
    EXPECT_EQ(letter.EndOfPage(1, 230), 110);
    EXPECT_EQ(letter.FirstOnPage(2), 110);  // page 2 starts with number 111
    EXPECT_EQ(letter.EndOfPage(2, 230), 220);
    EXPECT_EQ(letter.FirstOnPage(3), 220);
    EXPECT_EQ(letter.EndOfPage(3, 230), 230);
    EXPECT_EQ(letter.EndOfPage(4, 230), letter.FirstOnPage(4));  // nothing past the last page

    // The third page's ten icons, 221 to 230, all on its first row.
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(letter.IconRect(k), (PageRect{30 + 62 * k, 80, 62 + 62 * k, 112})) << k;
        EXPECT_EQ(letter.NumberBox(k), (PageRect{30 + 62 * k, 117, 62 + 62 * k, 152})) << k;
    }
    // Row by row: the eleventh icon starts the second row, the last cell ends the grid.
    EXPECT_EQ(letter.IconRect(10), (PageRect{30, 152, 62, 184}));
    EXPECT_EQ(letter.IconRect(109), (PageRect{30 + 62 * 9, 80 + 72 * 10, 62 + 62 * 9, 832}));
    EXPECT_EQ(letter.NumberBox(109).bottom, 80 + 72 * 11);
    EXPECT_EQ(letter.HeadingBox(), (PageRect{25, 40, 680, 250}));
}

TEST(PrintLayout, DeviceUnitsBecomeWholePageUnits) {
    // A Letter page less quarter-inch margins at 1200 dpi: 9600 x 12600 dots.
    EXPECT_EQ(PageUnitsFromDevice(9600, 1200), 680);
    EXPECT_EQ(PageUnitsFromDevice(12600, 1200), 892);  // 892.5 truncates
    EXPECT_EQ(PageUnitsFromDevice(4800, 600), 680);
    EXPECT_EQ(PageUnitsFromDevice(84, 85), 84);
    EXPECT_EQ(PageUnitsFromDevice(1, 300), 0);
    // No resolution, no area: nothing to measure, never a division by zero.
    EXPECT_EQ(PageUnitsFromDevice(9600, 0), 0);
    EXPECT_EQ(PageUnitsFromDevice(0, 1200), 0);
    EXPECT_EQ(PageUnitsFromDevice(-5, 1200), 0);
}

TEST(PrintLayout, HeadingTakesTheTitleFromItsFirstColon) {
    const struct {
        const char* title;
        int page, pages;
        const char* heading;
    } cases[] = {
        {"File 2: C:\\ICONS\\TOOLS.ICL", 1, 3, "File: C:\\ICONS\\TOOLS.ICL, Page 1 of 3"},
        {"File 1: C:\\A.ICL", 2, 3, "File: C:\\A.ICL, Page 2 of 3"},
        {"File 1: Untitled", 1, 1, "File: Untitled, Page 1 of 1"},
        {"File 1: /home/u/a:b.icl", 12, 40, "File: /home/u/a:b.icl, Page 12 of 40"},
        {"no colon", 1, 1, "File, Page 1 of 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageHeading(QString::fromUtf8(c.title), c.page, c.pages).toStdString(),
                  c.heading);
}

}  // namespace
