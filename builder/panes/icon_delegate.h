// Draws one item of a pane: the 32 x 32 picture over white (transparent pixels show the
// list's white), blended with the highlight when selected, and its number below.
#pragma once

#include <QStyledItemDelegate>

namespace glyph {

class CIconDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Every item has the same cell; the list relies on it to lay out large panes quickly.
    static QSize CellSize(const QFontMetrics& metrics);
    // Where an item's picture stands in its cell.
    static QRect PictureRect(const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace glyph
