// What a pane uses of the main frame while a long operation runs: the progress bar and the
// stop button in the status bar. The frame owns both widgets.
#pragma once

#include <QPointer>
#include <QProgressBar>

#include "builder/panes/stop_button.h"

namespace glyph {

struct ProgressDisplay {
    QPointer<QProgressBar> bar;
    QPointer<CStopButton> stop;
};

}  // namespace glyph
