// What a pane uses of the main frame's status bar: the progress bar and the stop button
// while a long operation runs, and the message pane. The frame owns the widgets.
#pragma once

#include <QPointer>
#include <QProgressBar>

#include "builder/panes/message_pane.h"
#include "builder/panes/stop_button.h"

namespace glyph {

struct ProgressDisplay {
    QPointer<QProgressBar> bar;
    QPointer<CStopButton> stop;
    QPointer<CMessagePane> message;
};

}  // namespace glyph
