// The message pane of the status bar: the idle text, or a message an operation left there
// (the number of duplicates deleted). Blank while the progress bar covers it; the message
// comes back when the bar goes.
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
    bool IsCovered() const { return m_bCovered; }

  private:
    QString m_strMessage;
    bool m_bCovered = false;
};

}  // namespace glyph
