/*
 * Shows one text in a header whose model has a single column and no rows, shortened to the width
 * at hand. The whole text stays in m_text and the model holds only the shown form, so widening the
 * pane brings back what was cut. SetText and resizeEvent both lead to UpdateShownText, which
 * measures the room and lets ElidePath do the cutting.
 */
#include "pane_header.h"

#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QToolTip>
#include <algorithm>

namespace glyph {
namespace {

const QString kEllipsis = QStringLiteral("\u2026");

qsizetype FirstSeparator(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('/') || text[i] == QLatin1Char('\\')) return i;
    return -1;
}

// lastIndexOf gives -1 for a separator that is absent, so the larger value is the last of either
// kind, or -1 when there is neither.
qsizetype LastSeparator(const QString& text) {
    return std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
}

}  // namespace

CPaneHeader::CPaneHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent), m_item(0, 1) {
    // Without a text of its own the section would show its number.
    m_item.setHeaderData(0, Qt::Horizontal, QString());
    setModel(&m_item);
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    // The one item spans the pane, however wide the window.
    setStretchLastSection(true);
    setSectionResizeMode(QHeaderView::Stretch);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    setFont(font);
    setFocusPolicy(Qt::NoFocus);
}

void CPaneHeader::SetText(const QString& text) {
    m_text = text;
    UpdateShownText();
}

QString CPaneHeader::ShownText() const { return m_item.headerData(0, Qt::Horizontal).toString(); }

QString CPaneHeader::ToolTipText() const {
    // Rich text only to carry the font: the name itself is escaped, so that it shows exactly.
    const QFont font = window()->font();
    // The three values go in through one arg call, so a "%1" inside a file name is not taken for a
    // placeholder. The pre style keeps runs of spaces and prevents wrapping.
    return QStringLiteral("<p style=\"white-space:pre; font-family:'%1'; font-size:%2pt\">%3</p>")
        .arg(font.family().toHtmlEscaped(), QString::number(font.pointSizeF()),
             m_text.toHtmlEscaped());
}

QString CPaneHeader::ElidePath(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width) return text;
    const qsizetype first = FirstSeparator(text);
    const qsizetype last = LastSeparator(text);
    // Two different separators are needed for there to be folders between them; other texts are
    // simply cut in the middle at the end.
    if (first >= 0 && last > first) {
        // "File 1: C:/icons/sets/a.icl" splits into head "File 1: C:/", middle "icons/sets" and
        // tail "/a.icl"; only the middle gives way.
        const QString head = text.left(first + 1);
        const QString tail = text.mid(last);  // the separator and the file name
        const int room = width - metrics.horizontalAdvance(head) - metrics.horizontalAdvance(tail);
        if (room >= metrics.horizontalAdvance(kEllipsis)) {
            const QString middle = text.mid(first + 1, last - first - 1);
            QString shortened = metrics.elidedText(middle, Qt::ElideMiddle, room);
            // If the cut middle came back without this ellipsis character, the ellipsis alone
            // stands in for the folders, so the gap stays visible.
            if (!shortened.contains(kEllipsis)) shortened = kEllipsis;
            return head + shortened + tail;
        }
        // Not even the file name fits beside the start: the label before the path stays
        // whole ("File 1: "), the path is cut in its middle.
        const QString label = text.left(first);
        const int pathRoom = width - metrics.horizontalAdvance(label);
        if (pathRoom >= metrics.horizontalAdvance(kEllipsis))
            return label + metrics.elidedText(text.mid(first), Qt::ElideMiddle, pathRoom);
        // Beside the label there is no room even for an ellipsis, so the start of the text is kept
        // and the rest dropped.
        return metrics.elidedText(text, Qt::ElideRight, width);
    }
    return metrics.elidedText(text, Qt::ElideMiddle, width);
}

void CPaneHeader::UpdateShownText() {
    QStyleOptionHeader option;
    initStyleOption(&option);
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, &option, this);
    // A viewport 200 pixels wide with a margin of 4 leaves 200 - 8 - 2 = 190; a very narrow one is
    // held at 0.
    const int room = std::max(0, viewport()->width() - 2 * margin - 2);
    const QString shown = ElidePath(m_text, QFontMetrics(font()), room);
    // Setting the header data signals a change to the view, so an unchanged text is left alone
    // while the pane is being resized.
    if (shown != ShownText()) m_item.setHeaderData(0, Qt::Horizontal, shown);
}

void CPaneHeader::resizeEvent(QResizeEvent* event) {
    QHeaderView::resizeEvent(event);
    UpdateShownText();
}

bool CPaneHeader::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        if (m_text.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ToolTipText(),
                               viewport());
        }
        // Handled here in both cases, so the base class does not go on to look up a tool tip of
        // its own.
        return true;
    }
    return QHeaderView::viewportEvent(event);
}

}  // namespace glyph
