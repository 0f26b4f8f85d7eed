// While a long pane operation runs on the GUI thread, the window keeps repainting but only
// the stop button may be used: this application-wide filter swallows every key, shortcut,
// click, wheel, drop and close request meant for anything else, the lists' keys included.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace glyph {

class CInputGuard : public QObject {
    Q_OBJECT
  public:
    static CInputGuard& Instance();

    // Starts filtering; stop is the one widget that still takes the mouse. With waitCursor
    // the pointer shows the wait cursor everywhere but over the stop button. Engaging again
    // only updates the stop button.
    void Engage(QWidget* stop, bool waitCursor);
    void Release();
    bool IsEngaged() const { return m_bEngaged; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    CInputGuard() = default;
    bool IsStopButton(QObject* watched) const;

    bool m_bEngaged = false;
    bool m_bWaitCursor = false;
    QPointer<QWidget> m_stop;
};

}  // namespace glyph
