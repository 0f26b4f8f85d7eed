// The main window's placement as the settings keep it: flags, show state and the normal
// (restored) rectangle as left, top, right and bottom.
#pragma once

#include <QRect>

class QWidget;

namespace glyph {

struct WindowPlacement {
    enum ShowCmd { kShowNormal = 1, kShowMinimized = 2, kShowMaximized = 3 };
    enum Flags { kRestoreToMaximized = 2 };

    int flags = 0;
    int showCmd = kShowNormal;
    QRect normal;  // the window's geometry when neither minimised nor maximised
};

WindowPlacement GetWindowPlacement(const QWidget& window);
// Sets the normal geometry and the show state; before the window shows, they take effect
// when it does.
void SetWindowPlacement(QWidget& window, const WindowPlacement& placement);
// A stored rectangle whose top-left corner leaves less than one standard icon of the window
// on the desktop is not used.
bool PlacementOnScreen(const QRect& normal, const QRect& desktop);

}  // namespace glyph
