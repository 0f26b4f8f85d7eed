// What a pane asks of the document that holds it: the options it shows by, its file's name,
// where it says that its icons changed or were dropped on the other pane, and where its
// loads and saves report.
#pragma once

#include <QString>

#include "builder/common/pane.h"
#include "core/messages.h"

namespace glyph {

class PaneHost {
  public:
    virtual ~PaneHost() = default;

    virtual bool ShowNumbers() const = 0;
    virtual bool SoundOn() const = 0;
    // The name of the pane's file; "Untitled" when it has none.
    virtual const QString& PaneName(Pane pane) const = 0;
    virtual void SetPaneModified(Pane pane, bool modified) = 0;
    // Icons dragged from pane from were dropped on the other pane.
    virtual void OnDropIcons(Pane from) = 0;
    // Where the pane's loads and saves report.
    virtual MessageSink& Messages() = 0;
};

}  // namespace glyph
