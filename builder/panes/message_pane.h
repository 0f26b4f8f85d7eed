// The message pane of the status bar: the idle text, or a message an operation left there
// (the number of duplicates deleted). While the progress bar covers its start it says what
// the running operation does, beside the stop button; the message comes back when the bar
// goes.
#pragma once

#include <QLabel>
#include <QString>

namespace glyph {

class CMessagePane : public QLabel {
    Q_OBJECT
  public:
    explicit CMessagePane(QWidget* parent = nullptr);

    void SetMessage(const QString& text);
    void ShowIdleText();
    const QString& Message() const { return m_strMessage; }
    // The progress bar shows over the pane (or no longer does).
    void SetCovered(bool covered);
    // What the running operation does ("Saving…"), shown from `indent` pixels while covered.
    void SetProgressText(const QString& text);
    void SetProgressIndent(int indent) { m_nProgressIndent = indent; }

  private:
    QString m_strMessage;
    QString m_strProgress;
    int m_nProgressIndent = 0;
    bool m_bCovered = false;
};

}  // namespace glyph
