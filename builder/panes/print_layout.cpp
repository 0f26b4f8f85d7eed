/*
 * Fits a grid of fixed-size cells into a page measured in page units. The constructor settles the
 * columns, rows and left edge once, and the page counts, icon ranges and cell boxes are derived
 * from them.
 */
#include "print_layout.h"

#include <algorithm>

namespace glyph {

PrintLayout::PrintLayout(int pageWidth, int pageHeight, int iconWidth, int iconHeight)
    : m_width(pageWidth),
      m_height(pageHeight),
      m_iconWidth(std::max(iconWidth, 1)),
      m_iconHeight(std::max(iconHeight, 1)) {
    // With 32-unit icons a width of 680 gives (680 - 40) / 62 = 10 columns and a left edge of 20 /
    // 2 + 20 = 30.
    m_columns = std::max(0, (m_width - 2 * kMargin) / CellWidth());
    m_rows = std::max(0, (m_height - kTopAndFoot) / CellHeight());
    // Integer division truncates towards zero: the centring rounds down.
    m_left = (m_width - 2 * kMargin - m_columns * CellWidth()) / 2 + kMargin;
}

int PrintLayout::PageCount(long long icons) const {
    const long long perPage = IconsPerPage();
    if (perPage <= 0 || icons <= 0) return 0;
    return static_cast<int>((icons + perPage - 1) / perPage);
}

long long PrintLayout::FirstOnPage(int page) const {
    return static_cast<long long>(std::max(page, 1) - 1) * IconsPerPage();
}

long long PrintLayout::EndOfPage(int page, long long icons) const {
    const long long first = FirstOnPage(page);
    // The clamp ends page 3 of 250 icons at 250 when a page holds 100, and makes page 4 empty,
    // from 300 to 300.
    return first + std::clamp(icons - first, 0LL, static_cast<long long>(IconsPerPage()));
}

PageRect PrintLayout::IconRect(int k) const {
    const int columns = std::max(m_columns, 1);
    const int x = m_left + (k % columns) * CellWidth();
    const int y = kFirstRowTop + (k / columns) * CellHeight();
    return {x, y, x + m_iconWidth, y + m_iconHeight};
}

PageRect PrintLayout::NumberBox(int k) const {
    const PageRect icon = IconRect(k);
    // For a 32-unit icon the box starts 5 units below it and is as wide as the icon.
    return {icon.left, icon.top + CellHeight() - 35, icon.left + CellWidth() - 30,
            icon.top + CellHeight()};
}

PageRect PrintLayout::HeadingBox() const { return {25, 40, m_width, 250}; }

int PageUnitsFromDevice(long long deviceUnits, int dotsPerInch) {
    if (dotsPerInch <= 0 || deviceUnits <= 0) return 0;
    return static_cast<int>(deviceUnits * PrintLayout::kUnitsPerInch / dotsPerInch);
}

}  // namespace glyph
