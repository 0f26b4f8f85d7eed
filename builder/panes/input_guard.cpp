#include "input_guard.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QWindow>

namespace glyph {
namespace {

// A modal box opened during the operation (a reader's message) runs its own loop and must
// stay usable.
bool InActiveModal(QObject* watched) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return false;
    if (auto* w = qobject_cast<QWidget*>(watched)) return modal == w || modal->isAncestorOf(w);
    if (auto* win = qobject_cast<QWindow*>(watched)) return modal->windowHandle() == win;
    return false;
}

}  // namespace

CInputGuard& CInputGuard::Instance() {
    static CInputGuard* guard = new CInputGuard;  // lives as long as the application
    return *guard;
}

void CInputGuard::Engage(QWidget* stop, bool waitCursor) {
    m_stop = stop;
    if (!m_bEngaged) {
        m_bEngaged = true;
        qApp->installEventFilter(this);
    }
    if (waitCursor && !m_bWaitCursor) {
        m_bWaitCursor = true;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void CInputGuard::Release() {
    if (m_bWaitCursor) {
        m_bWaitCursor = false;
        QGuiApplication::restoreOverrideCursor();
    }
    if (m_bEngaged) {
        m_bEngaged = false;
        qApp->removeEventFilter(this);
    }
    m_stop = nullptr;
}

bool CInputGuard::IsStopButton(QObject* watched) const {
    auto* w = qobject_cast<QWidget*>(watched);
    return m_stop && w && m_stop->isVisible() && (w == m_stop || m_stop->isAncestorOf(w));
}

bool CInputGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::Enter:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            // Window-level events are passed on so that Qt can route them to the widgets,
            // where the decision is made.
            if (watched->isWindowType()) return false;
            if (IsStopButton(watched)) {
                if (event->type() == QEvent::Enter && m_bWaitCursor)
                    QGuiApplication::changeOverrideCursor(Qt::ArrowCursor);
                return false;
            }
            return !InActiveModal(watched);
        case QEvent::Leave:
            if (IsStopButton(watched) && m_bWaitCursor)
                QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
            return false;
        case QEvent::ShortcutOverride:
            if (InActiveModal(watched)) return false;
            // Claiming the key keeps the shortcut map from firing any action.
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
            return !InActiveModal(watched);
        case QEvent::ToolTip:
            // The stop button's tool tip names it; nothing else shows one meanwhile.
            if (IsStopButton(watched)) return false;
            [[fallthrough]];
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::WhatsThis:
        case QEvent::StatusTip:
        case QEvent::QueryWhatsThis:
            if (watched->isWindowType() || InActiveModal(watched)) return false;
            return true;
        case QEvent::Close:
            // Closing the window would pull the pane from under the running operation. A
            // dialog is left to close itself: its own loop may depend on it.
            if (InActiveModal(watched) || qobject_cast<QDialog*>(watched)) return false;
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow()) {
                event->ignore();
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace glyph
