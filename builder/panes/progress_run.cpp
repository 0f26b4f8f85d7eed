#include "progress_run.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>

#include "builder/panes/completion_sound.h"
#include "builder/panes/input_guard.h"

namespace glyph {
namespace {

constexpr int kLongOperationSteps = 5;
constexpr int kBarStep = 10;
constexpr int kPumpMilliseconds = 15;

}  // namespace

void CProgressRun::Attach(QProgressBar* bar, CStopButton* stop, CMessagePane* message) {
    m_bar = bar;
    m_stop = stop;
    m_message = message;
}

void CProgressRun::ShowUnit(bool shown) {
    if (shown) {
        if (m_stop) {
            m_stop->setEnabled(true);
            m_stop->show();
            m_stop->raise();
        }
        if (m_bar) {
            m_bar->setUpdatesEnabled(true);
            m_bar->show();
            m_bar->raise();
        }
        return;
    }
    if (m_stop) m_stop->hide();
    if (m_bar) {
        m_bar->setUpdatesEnabled(true);
        m_bar->hide();
    }
}

void CProgressRun::Start(int steps, CIclView* view, const QString& text) {
    steps = std::clamp(steps, 0, std::numeric_limits<int>::max() / kBarStep);
    const bool longOperation = steps > kLongOperationSteps;
    if (longOperation) {
        // Every other input is blocked meanwhile: the bar and the button must be seen even
        // where the user has hidden the status bar.
        QWidget* panel = m_bar ? m_bar->parentWidget() : nullptr;
        if (panel && panel->isHidden()) {
            panel->show();
            m_bShowedStatusBar = true;
        }
        ShowUnit(true);
        m_bLong = true;
    }
    // The position stays: a bar left running by an earlier start goes on from there.
    if (m_bar) {
        m_bar->setUpdatesEnabled(true);
        if (m_nBarValue != m_bar->value()) m_bar->setValue(m_nBarValue);
        m_bar->setRange(0, kBarStep * steps);
        m_nBarValue = m_bar->value();
    }
    if (m_stop) m_stop->SetViewToNotify(view);
    SetText(text);
    CInputGuard::Instance().Engage(m_stop, longOperation);
    Pump();
}

bool CProgressRun::PumpDue() const {
    return !m_pumpClock.isValid() || m_pumpClock.elapsed() >= kPumpMilliseconds;
}

void CProgressRun::Step(const std::function<void()>& update) {
    // Events are let through every 15 ms: often enough to repaint and see the stop button,
    // rarely enough that ten thousand quick steps do not spend their time in the event loop.
    const bool pump = PumpDue();
    // What the user sees changes only when the bar grows by a pixel or is painted: the bar
    // and the status text are set then, not at every step.
    bool shown = pump;
    if (QProgressBar* bar = m_bar) {
        // Past the end the bar starts over from its minimum.
        const int minimum = bar->minimum(), maximum = bar->maximum();
        int value = std::max(m_nBarValue, minimum) + kBarStep;
        if (value > maximum) value = minimum + (value - maximum);
        if (value <= maximum) m_nBarValue = value;
        const qint64 moved = static_cast<qint64>(m_nBarValue) - bar->value();
        const qint64 range = std::max<qint64>(1, static_cast<qint64>(maximum) - minimum);
        shown = shown || moved < 0 || moved * std::max(1, bar->width()) >= range ||
                m_nBarValue == maximum;
    }
    if (shown && update) update();
    if (shown && m_bar) {
        // Painted only when events are let through.
        if (m_bar->updatesEnabled() != pump) m_bar->setUpdatesEnabled(pump);
        m_bar->setValue(m_nBarValue);
    }
    if (pump) Pump();
}

void CProgressRun::SetText(const QString& text) {
    if (m_message) m_message->SetProgressText(text);
}

void CProgressRun::End(bool soundOn) {
    ShowUnit(false);
    if (QProgressBar* bar = m_bar) {
        bar->setValue(0);
        if (m_bShowedStatusBar && bar->parentWidget()) bar->parentWidget()->hide();
    }
    m_nBarValue = 0;
    m_bShowedStatusBar = false;
    SetText(QString());
    CInputGuard::Instance().Release();
    if (soundOn && m_bLong) PlayCompletionSound();
    m_bLong = false;
}

void CProgressRun::Pump() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_pumpClock.start();
}

void CProgressRun::Reveal() {
    if (m_bar && !m_bar->updatesEnabled()) {
        m_bar->setUpdatesEnabled(true);
        m_bar->update();
    }
}

}  // namespace glyph
