#include "message_pane.h"

#include "builder/res/strings.h"

namespace glyph {

CMessagePane::CMessagePane(QWidget* parent) : QLabel(parent) { ShowIdleText(); }

void CMessagePane::SetMessage(const QString& text) {
    m_strMessage = text;
    if (!m_bCovered) setText(text);
}

void CMessagePane::ShowIdleText() { SetMessage(LoadString(kIdsIdleMessage)); }

void CMessagePane::SetCovered(bool covered) {
    m_bCovered = covered;
    // The message would show around the edges of the progress bar.
    setText(covered ? QString() : m_strMessage);
}

}  // namespace glyph
