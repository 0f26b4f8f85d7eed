#include "message_pane.h"

#include "builder/res/strings.h"

namespace glyph {

CMessagePane::CMessagePane(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    ShowIdleText();
}

void CMessagePane::SetMessage(const QString& text) {
    m_strMessage = text;
    if (!m_bCovered) setText(text);
}

void CMessagePane::ShowIdleText() { SetMessage(LoadString(kIdsIdleMessage)); }

void CMessagePane::SetCovered(bool covered) {
    m_bCovered = covered;
    // The message would show around the edges of the progress bar; the progress text starts
    // clear of the bar and the stop button.
    setIndent(covered ? m_nProgressIndent : -1);
    if (!covered) m_strProgress.clear();
    setText(covered ? m_strProgress : m_strMessage);
}

void CMessagePane::SetProgressText(const QString& text) {
    if (text == m_strProgress) return;
    m_strProgress = text;
    if (m_bCovered) setText(text);
}

}  // namespace glyph
