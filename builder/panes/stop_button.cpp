/*
 * A status bar button that turns a click into a cancel flag on the view given to SetViewToNotify.
 */
#include "stop_button.h"

#include "builder/panes/icl_view.h"
#include "builder/res/resources.h"

namespace glyph {

CStopButton::CStopButton(QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("stopButton"));
    setIcon(ResourceIcon(kIdiStop));
    setIconSize(QSize(20, 20));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setText(tr("Stop"));  // not shown beside the icon; the name screen readers give
    setToolTip(tr("Stop"));
    setWhatsThis(QStringLiteral("Stops the running operation after the icon at hand."));
    connect(this, &QToolButton::clicked, this, &CStopButton::OnClicked);
}

void CStopButton::SetViewToNotify(CIclView* view) { m_pViewToNotify = view; }

CIclView* CStopButton::ViewToNotify() const { return m_pViewToNotify; }

void CStopButton::OnClicked() {
    // Only raises the flag and returns; the running operation has to read it. With no view set, or
    // one since destroyed, the click does nothing.
    if (m_pViewToNotify) m_pViewToNotify->m_bCancel = true;
}

}  // namespace glyph
