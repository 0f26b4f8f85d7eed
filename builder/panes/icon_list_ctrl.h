// The icon list of a pane: its items as 32 x 32 pictures with their numbers, arranged in
// rows on white and re-arranged when the pane is resized; several items can be selected;
// labels cannot be edited. Built for large panes: every cell has the same size and the
// layout is done in batches.
//
// Its own mouse behaviour: pressing on an icon and moving past the drag distance drags the
// selected icons, their picture following the pointer over the main window, until the
// button is let go; a double click on an icon and the context menu are reported to the pane.
// The drag is the list's own (it holds the pointer, no platform drag loop), so that it is
// driven by plain mouse events.
#pragma once

#include <QListView>
#include <QPixmap>
#include <QPointer>

namespace glyph {

class CIconListModel;
class CDragPicture;

class CIconListCtrl : public QListView {
    Q_OBJECT
  public:
    explicit CIconListCtrl(QWidget* parent = nullptr);
    ~CIconListCtrl() override;

    void SetItems(CIconListModel* model);
    CIconListModel* Items() const;

    int GetItemCount() const;
    int GetSelectedCount() const;
    bool HasSelection() const;
    bool IsItemSelected(int row) const;
    void SelectItem(int row, bool selected);

    // The item at a point of the viewport, or -1 off the items.
    int HitTest(const QPoint& point) const;
    bool IsDragging() const { return m_bDragging; }
    // The picture that shows during a drag: the pressed icon, or the several-icons picture
    // when more than one is selected.
    QPixmap DragPicture() const;
    // The drag picture widget while a drag runs (null otherwise).
    QWidget* DragPictureWidget() const;
    // Where icons land whose drag picture's corner (the dragged icon's new top) is at point
    // (content coordinates): after every item whose row top lies at or above the point, rows
    // top to bottom.
    std::size_t DropPlace(const QPoint& corner) const;
    // Whether a widget of the window belongs to a pane (its list, header or background).
    static bool IsPaneWidget(const QWidget* widget);

  signals:
    // The selection changed; the command table re-checks its rules.
    void selectionChangedSignal();
    // Dragged icons were let go over target (null outside the program's windows); corner is
    // where the drag picture's upper-left corner was, in this list's content coordinates.
    void iconsDropped(QWidget* target, const QPoint& corner);
    void itemDoubleClicked(int row);
    void contextMenuWanted(const QPoint& globalPos);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void BeginDrag(const QPointF& globalPos);
    void DragTo(const QPointF& globalPos);
    void EndDrag();
    QRect PictureRect(int row) const;  // the item's picture, in viewport coordinates

    bool m_bDragging = false;
    bool m_bPressed = false;
    int m_nPressItem = -1;
    QPoint m_ptPress;    // viewport coordinates
    QPoint m_ptHotSpot;  // the pointer's place on the drag picture
    QPoint m_ptScrollAtPress;
    QPointer<CDragPicture> m_pDragImage;
};

}  // namespace glyph
