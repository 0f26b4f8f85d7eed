// What a pane asks of the document that holds it: the options it shows by, its file's name,
// and where it says that its icons changed or were dropped on the other pane.
#pragma once

#include <QString>

#include "builder/common/pane.h"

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
};

}  // namespace glyph
