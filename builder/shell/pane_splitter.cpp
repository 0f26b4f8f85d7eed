/*
 * Divides the width once, in the first resize that finds two panes and a positive width; from then
 * on the stretch factors steer every resize.
 */
#include "pane_splitter.h"

#include <QResizeEvent>
#include <algorithm>

namespace glyph {

CPaneSplitter::CPaneSplitter(int idealFirst, int idealSecond, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent),
      m_idealFirst(std::max(0, idealFirst)),
      m_idealSecond(std::max(0, idealSecond)) {
    setChildrenCollapsible(false);
    setOpaqueResize(true);
}

void CPaneSplitter::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    if (m_bSized || count() < 2 || event->size().width() <= 0) return;
    m_bSized = true;
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    // With a left ideal of 250 and a 5-pixel handle, a width of 605 asks for 250 and 350.
    const int room = std::max(0, event->size().width() - handleWidth());
    const int first = std::min(m_idealFirst, room);
    setSizes({first, std::max(room - first, 0)});
}

}  // namespace glyph
