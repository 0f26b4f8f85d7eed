#include "pane_header.h"

namespace glyph {

CPaneHeader::CPaneHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent), m_item(0, 1) {
    // Without a text of its own the section would show its number.
    m_item.setHeaderData(0, Qt::Horizontal, QString());
    setModel(&m_item);
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setStretchLastSection(false);
    setSectionResizeMode(QHeaderView::Fixed);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    resizeSection(0, 1000);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    setFont(font);
    setFocusPolicy(Qt::NoFocus);
}

void CPaneHeader::SetText(const QString& text) { m_item.setHeaderData(0, Qt::Horizontal, text); }

QString CPaneHeader::Text() const { return m_item.headerData(0, Qt::Horizontal).toString(); }

}  // namespace glyph
