/*
 * Translates between Qt's window states and the numbers the settings keep. SetWindowPlacement
 * applies the rectangle before the state, so that a maximised or minimised window has a normal
 * geometry to return to. It does not check the rectangle against the desktop; PlacementOnScreen is
 * a separate test for the caller to make first.
 */
#include "window_placement.h"

#include <QWidget>

#include "platform/icon_image.h"

namespace glyph {

WindowPlacement GetWindowPlacement(const QWidget& window) {
    WindowPlacement p;
    const Qt::WindowStates state = window.windowState();
    // Minimised is tested first because Qt can hold both bits at once; the maximised one then
    // tells what restoring leads to.
    if (state & Qt::WindowMinimized) {
        p.showCmd = WindowPlacement::kShowMinimized;
        if (state & Qt::WindowMaximized) p.flags = WindowPlacement::kRestoreToMaximized;
    } else if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        // Full screen has no number of its own here, so such a window comes back maximised.
        p.showCmd = WindowPlacement::kShowMaximized;
    }
    p.normal = window.normalGeometry();
    if (!p.normal.isValid()) p.normal = window.geometry();
    return p;
}

void SetWindowPlacement(QWidget& window, const WindowPlacement& p) {
    if (p.normal.isValid()) window.setGeometry(p.normal);
    Qt::WindowStates state = Qt::WindowNoState;
    switch (p.showCmd) {
        case WindowPlacement::kShowMaximized:
            state = Qt::WindowMaximized;
            break;
        case WindowPlacement::kShowMinimized:
        case 6:  // minimise
        case 7:  // minimised, not activated
            state = Qt::WindowMinimized;
            if (p.flags & WindowPlacement::kRestoreToMaximized) state |= Qt::WindowMaximized;
            break;
        // Any other number, -1 included, gives the normal state.
        default:
            break;
    }
    window.setWindowState(state);
}

bool PlacementOnScreen(const QRect& normal, const QRect& desktop) {
    const int icon = platform::kLargeIconSize;
    // QRect::right() is left + width - 1, hence the + 1: on a desktop 1920 wide starting at 0, a
    // 32-pixel icon allows a left edge up to 1888.
    return normal.left() <= desktop.right() + 1 - icon &&
           normal.top() <= desktop.bottom() + 1 - icon;
}

}  // namespace glyph
