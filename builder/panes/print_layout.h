// Where a pane's icons go on a printed page. Every measure is in page units of 1/85 inch,
// square, from the top-left corner of the printable area; the page holds a grid of cells,
// each an icon with its number below, under a one-line heading.
#pragma once

namespace glyph {

struct PageRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const PageRect&, const PageRect&) = default;
};

class PrintLayout {
  public:
    static constexpr int kUnitsPerInch = 85;
    static constexpr int kMargin = 20;       // left and right of the grid, at least
    static constexpr int kTopAndFoot = 100;  // heading band above the grid, foot below
    static constexpr int kFirstRowTop = 80;

    // A printable area of pageWidth x pageHeight units; icons of the given size.
    PrintLayout(int pageWidth, int pageHeight, int iconWidth = 32, int iconHeight = 32);

    int PageWidth() const { return m_width; }
    int PageHeight() const { return m_height; }
    int IconWidth() const { return m_iconWidth; }
    int IconHeight() const { return m_iconHeight; }
    int CellWidth() const { return m_iconWidth + 30; }
    int CellHeight() const { return m_iconHeight + 40; }
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    int IconsPerPage() const { return m_columns * m_rows; }
    // The first column's left edge: the grid centred between the margins.
    int GridLeft() const { return m_left; }
    // False when not even one cell fits: nothing can be printed on such a page.
    bool HoldsIcons() const { return IconsPerPage() > 0; }

    // Pages for n icons; 0 when the page holds none or there are none.
    int PageCount(long long icons) const;
    // The icons of a 1-based page: positions first .. end - 1 of the pane (0-based).
    long long FirstOnPage(int page) const;
    long long EndOfPage(int page, long long icons) const;

    // The cell of the k-th icon on its page (0-based, row by row): its icon and number box.
    PageRect IconRect(int k) const;
    PageRect NumberBox(int k) const;
    // The heading: from 25 across and 40 down to the printable area's right edge and 250.
    PageRect HeadingBox() const;

  private:
    int m_width;
    int m_height;
    int m_iconWidth;
    int m_iconHeight;
    int m_columns;
    int m_rows;
    int m_left;
};

// Device units (at dotsPerInch) to whole page units, truncating; 0 for a device without a
// resolution.
int PageUnitsFromDevice(long long deviceUnits, int dotsPerInch);

}  // namespace glyph
