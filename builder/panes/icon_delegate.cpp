/*
 * Places and paints one list cell from a single set of measurements, so the layout, the painting
 * and the list's drag code agree on where a picture lies. The size functions need only a font or a
 * cell rectangle; painting starts from the same picture rectangle and hangs the label below it.
 */
#include "icon_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "platform/icon_image.h"
#include "platform/icon_qimage.h"

namespace glyph {
namespace {

constexpr int kIconSize = platform::kLargeIconSize;
constexpr int kTopMargin = 4;
constexpr int kLabelGap = 3;
constexpr int kCellWidth = 58;

}  // namespace

QSize CIconDelegate::CellSize(const QFontMetrics& metrics) {
    // The label starts 3 pixels under the picture and is painted 2 pixels taller than the font, so
    // the final 6 leaves 4 pixels free below it.
    return {kCellWidth, kTopMargin + kIconSize + kLabelGap + metrics.height() + 6};
}

QRect CIconDelegate::PictureRect(const QRect& cell) {
    return {cell.left() + (cell.width() - kIconSize) / 2, cell.top() + kTopMargin, kIconSize,
            kIconSize};
}

QSize CIconDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return CellSize(option.fontMetrics);
}

void CIconDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const bool active = option.state & QStyle::State_Active;
    const QPalette& pal = option.palette;
    const QColor highlight =
        pal.color(active ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
    const QRect cell = option.rect;
    const QRect iconRect = PictureRect(cell);

    painter->save();
    painter->fillRect(iconRect, Qt::white);
    const QImage image = index.data(Qt::DecorationRole).value<QImage>();
    platform::DrawIconPicture(*painter, iconRect, image);
    if (selected) {
        QColor tint = highlight;
        // Drawn over the picture and partly transparent, so the icon stays visible: about half
        // strength in an active window, under a third otherwise.
        tint.setAlpha(active ? 128 : 80);
        painter->fillRect(iconRect, tint);
    }

    const QString label = index.data(Qt::DisplayRole).toString();
    // An item with an empty label gets no focus frame either, since the frame goes around the
    // label.
    if (!label.isEmpty()) {
        const QFontMetrics& fm = option.fontMetrics;
        // Capped to keep a pixel free on each side: a 70 pixel number in a 58 pixel cell gets 56.
        const int textWidth = std::min(fm.horizontalAdvance(label) + 6, cell.width() - 2);
        const QRect labelRect(cell.left() + (cell.width() - textWidth) / 2,
                              iconRect.bottom() + 1 + kLabelGap, textWidth, fm.height() + 2);
        if (selected) painter->fillRect(labelRect, highlight);
        painter->setPen(selected ? pal.color(QPalette::HighlightedText) : QColor(Qt::black));
        painter->setFont(option.font);
        painter->drawText(labelRect, Qt::AlignCenter, label);
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            // Must follow the base copy, which brings in the whole cell's rectangle.
            focus.rect = labelRect;
            focus.backgroundColor = selected ? highlight : QColor(Qt::white);
            QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
        }
    }
    painter->restore();
}

}  // namespace glyph
