// A grid of one row of owner-drawn cells that scrolls sideways by whole columns: the
// selected column is the focused cell, moved by mouse and keyboard.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <functional>

class QMenu;

namespace skimlet {

class TDrawGrid : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit TDrawGrid(QWidget* parent = nullptr);

    int ColCount() const { return m_nColCount; }
    void SetColCount(int count);
    // The selected column.
    int Col() const { return m_nCol; }
    void SetCol(int col);
    // The first column shown.
    int LeftCol() const { return m_nLeftCol; }
    void SetLeftCol(int col);
    int DefaultColWidth() const { return m_nColWidth; }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return m_nRowHeight; }
    void SetDefaultRowHeight(int height);
    // Fills the grid beyond its cells.
    QColor Colour() const { return m_colour; }
    void SetColour(const QColor& colour);
    void SetPopupMenu(QMenu* menu) { m_pPopupMenu = menu; }

    // Columns that fit wholly into the grid's width (at least 1).
    int VisibleColCount() const;
    // The cell's rectangle in viewport coordinates (empty when it is not shown).
    QRect CellRect(int col) const;
    // The column under a viewport point, or -1.
    int ColumnAt(QPoint point) const;

    // Paints one cell; the painter is clipped to it.
    std::function<void(QPainter&, int col, const QRect& rect)> OnDrawCell;

  signals:
    void Click();
    void DblClick();
    void SelectCell(int col);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    void UpdateScrollBar();
    int MaxLeftCol() const;
    void MoveTo(int col);

    int m_nColCount = 1;
    int m_nCol = 0;
    int m_nLeftCol = 0;
    int m_nColWidth = 64;
    int m_nRowHeight = 24;
    QColor m_colour = Qt::white;
    QMenu* m_pPopupMenu = nullptr;
    bool m_bPressedInCell = false;
};

}  // namespace skimlet
