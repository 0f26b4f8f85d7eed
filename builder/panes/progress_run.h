// The progress of the long operation that runs: one per frame, shared by both panes, since
// only one operation runs at a time. It shows the status bar's progress bar and stop button
// as one unit (shown together, hidden together), keeps the bar's position across the two
// halves of a move, lets events through every 15 ms, holds every other input off while the
// operation runs and, when the operation was long, ends with the completion sound.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <QString>
#include <functional>

#include "builder/panes/message_pane.h"
#include "builder/panes/stop_button.h"

namespace glyph {

class CIclView;

class CProgressRun {
  public:
    // The frame's widgets; any may be null (a pane with no frame).
    void Attach(QProgressBar* bar, CStopButton* stop, CMessagePane* message);

    // More than 5 steps make a long operation: the bar and the stop button show, and the
    // stop button stops view. A start while a bar runs goes on from the bar's position.
    void Start(int steps, CIclView* view, const QString& text);
    // One step done. When what the user sees is brought up to date at this step, update runs
    // first, so that its text shows with the bar.
    void Step(const std::function<void()>& update = {});
    // True when the next step lets events through.
    bool PumpDue() const;
    void SetText(const QString& text);
    // soundOn: "Sound on"; the sound plays only after a long operation.
    void End(bool soundOn);
    bool IsLong() const { return m_bLong; }
    // Lets every waiting event run once; never waits.
    void Pump();
    // Before a box opens over the running operation: the unit is painted whole.
    void Reveal();

    CStopButton* Stop() const { return m_stop; }
    CMessagePane* Message() const { return m_message; }

  private:
    void ShowUnit(bool shown);

    QPointer<QProgressBar> m_bar;
    QPointer<CStopButton> m_stop;
    QPointer<CMessagePane> m_message;
    bool m_bLong = false;
    QElapsedTimer m_pumpClock;  // since events were last let through
    int m_nBarValue = 0;        // the bar's position, ahead of what it shows
    // The status bar was hidden and is shown for the running operation only.
    bool m_bShowedStatusBar = false;
};

}  // namespace glyph
