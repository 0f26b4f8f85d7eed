/*
 * Shows one row of equal cells, painted by a callback, and keeps a selected column and a first
 * shown column. The horizontal scroll bar counts in columns and is the source of the first shown
 * column: scrolling requests set the bar, and its change comes back through scrollContentsBy().
 * Mouse and keyboard go through MoveTo(), which scrolls the column into view and then selects it.
 * Changes to the column count, column width or viewport size must recompute the bar's range.
 */
#include "extractor/draw_grid.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QWheelEvent>
#include <algorithm>

namespace skimlet {

TDrawGrid::TDrawGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setSingleStep(1);
    // paintEvent() fills the background itself.
    viewport()->setAutoFillBackground(false);
    UpdateScrollBar();
}

void TDrawGrid::SetColCount(int count) {
    count = std::max(count, 1);
    if (count == m_nColCount) return;
    m_nColCount = count;
    // Shrinking pulls the selection back to the last column without a SelectCell signal: with
    // column 9 selected, a count of 4 leaves column 3.
    m_nCol = std::min(m_nCol, count - 1);
    UpdateScrollBar();
    viewport()->update();
}

void TDrawGrid::SetCol(int col) {
    col = std::clamp(col, 0, m_nColCount - 1);
    if (col == m_nCol) return;
    const int old = m_nCol;
    m_nCol = col;
    // Only the two cells concerned are repainted; one that is scrolled out has an empty rectangle
    // and costs nothing. Nothing scrolls here.
    viewport()->update(CellRect(old));
    viewport()->update(CellRect(col));
    emit SelectCell(col);
}

void TDrawGrid::SetLeftCol(int col) {
    horizontalScrollBar()->setValue(std::clamp(col, 0, MaxLeftCol()));
}

void TDrawGrid::SetDefaultColWidth(int width) {
    // At least 1, because the width is a divisor in VisibleColCount() and ColumnAt().
    m_nColWidth = std::max(width, 1);
    UpdateScrollBar();
    viewport()->update();
}

void TDrawGrid::SetDefaultRowHeight(int height) {
    m_nRowHeight = std::max(height, 1);
    viewport()->update();
}

void TDrawGrid::SetColour(const QColor& colour) {
    m_colour = colour;
    viewport()->update();
}

int TDrawGrid::VisibleColCount() const { return std::max(1, viewport()->width() / m_nColWidth); }

// The last page stays full: 10 columns with 3 visible give 7, which shows columns 7, 8 and 9.
int TDrawGrid::MaxLeftCol() const { return std::max(0, m_nColCount - VisibleColCount()); }

QRect TDrawGrid::CellRect(int col) const {
    if (col < m_nLeftCol || col >= m_nColCount) return {};
    // With column 2 first and cells 64 wide, column 4 starts at x 128. A cell cut by the right
    // edge is still returned at full width.
    const QRect cell((col - m_nLeftCol) * m_nColWidth, 0, m_nColWidth, m_nRowHeight);
    return cell.left() < viewport()->width() ? cell : QRect();
}

int TDrawGrid::ColumnAt(QPoint point) const {
    // Negative x must be caught before the division, which rounds towards zero and would take -10
    // for the first shown column.
    if (point.x() < 0 || point.y() < 0 || point.y() >= m_nRowHeight) return -1;
    const int col = m_nLeftCol + point.x() / m_nColWidth;
    return col < m_nColCount ? col : -1;
}

void TDrawGrid::UpdateScrollBar() {
    QScrollBar* bar = horizontalScrollBar();
    bar->setRange(0, MaxLeftCol());
    bar->setPageStep(VisibleColCount());
    // Read back after setRange(), which pulls the value into the new range: a bar at 7 whose
    // maximum drops to 5 ends at 5.
    m_nLeftCol = bar->value();
}

void TDrawGrid::scrollContentsBy(int, int) {
    m_nLeftCol = horizontalScrollBar()->value();
    viewport()->update();
}

void TDrawGrid::MoveTo(int col) {
    // Clamping here lets callers pass a column before the first or past the last, as the arrow and
    // page keys do.
    col = std::clamp(col, 0, m_nColCount - 1);
    if (col < m_nLeftCol) {
        SetLeftCol(col);
    } else if (col >= m_nLeftCol + VisibleColCount()) {
        // Scrolls just far enough to make the column the last whole one: from column 0 with 3
        // visible, going to 5 shows 3, 4 and 5.
        SetLeftCol(col - VisibleColCount() + 1);
    }
    SetCol(col);
}

void TDrawGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), m_colour);
    for (int col = m_nLeftCol; col < m_nColCount; ++col) {
        const QRect cell = CellRect(col);
        if (cell.isEmpty()) break;
        if (!cell.intersects(event->rect())) continue;
        // Save and restore keep the clip and whatever the callback sets from reaching the next
        // cell.
        painter.save();
        painter.setClipRect(cell);
        if (OnDrawCell) OnDrawCell(painter, col, cell);
        painter.restore();
    }
    // Drawn after the cells so that their painting does not cover it.
    if (hasFocus()) {
        if (const QRect cell = CellRect(m_nCol); !cell.isEmpty()) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = cell.adjusted(1, 1, -1, -1);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    }
}

void TDrawGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBar();
}

void TDrawGrid::mousePressEvent(QMouseEvent* event) {
    // Cleared first, so that a press with another button or outside the cells cancels an earlier
    // one.
    m_bPressedInCell = false;
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
    const int col = ColumnAt(event->position().toPoint());
    if (col < 0) return;
    // The right button selects too, so the popup menu acts on the cell it was opened over.
    m_bPressedInCell = event->button() == Qt::LeftButton;
    MoveTo(col);
}

void TDrawGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_bPressedInCell &&
        viewport()->rect().contains(event->position().toPoint()))
        emit Click();
    m_bPressedInCell = false;
}

void TDrawGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The second press of a double click over a cell selects as the first did; over the
    // empty part the selection stays and the double click counts all the same.
    const int col = ColumnAt(event->position().toPoint());
    if (col >= 0) MoveTo(col);
    // The flag for a press in a cell is not set here, so the release that follows sends no second
    // Click: a double click on a cell gives Click, then DblClick.
    emit DblClick();
}

void TDrawGrid::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
            MoveTo(m_nCol - 1);
            break;
        case Qt::Key_Right:
            MoveTo(m_nCol + 1);
            break;
        case Qt::Key_Home:
            MoveTo(0);
            break;
        case Qt::Key_End:
            MoveTo(m_nColCount - 1);
            break;
        case Qt::Key_PageUp:
            MoveTo(m_nCol - VisibleColCount());
            break;
        case Qt::Key_PageDown:
            MoveTo(m_nCol + VisibleColCount());
            break;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
    }
    event->accept();
}

void TDrawGrid::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // A wheel notch is 120 units and moves one column; turning away from the user scrolls left.
    // Sideways movement wins over vertical.
    const int steps = (delta.x() != 0 ? delta.x() : delta.y()) / 120;
    if (steps != 0) SetLeftCol(m_nLeftCol - steps);
    event->accept();
}

void TDrawGrid::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_pPopupMenu) return;
    m_pPopupMenu->popup(event->globalPos());
    event->accept();
}

}  // namespace skimlet
