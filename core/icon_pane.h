// What the loader and the library writer need of a pane: its records in list order, a
// progress with steps, the stop request and a way to empty it. The pane view implements it
// in the GUI; tests and glyphtool use IconVectorPane.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/icon_entry.h"

namespace glyph {

using IconRecords = std::vector<std::unique_ptr<CIconEntry>>;

class IconPane {
  public:
    virtual ~IconPane() = default;

    // The records in list order; the loader appends to it.
    virtual IconRecords& Records() = 0;
    virtual void StartProgress(int steps) = 0;
    // Follows each record the loader appends, which is then the last of Records(): a pane
    // may take it from there, and the load goes on as if it were still there.
    virtual void StepProgress() = 0;
    virtual void EndProgress() = 0;
    // The user's stop request.
    virtual bool CancelRequested() const = 0;
    // Removes every record (and whatever the pane shows for them).
    virtual void RemoveAllIcons() = 0;
};

// A pane that is just a vector: for tests and the command-line tool.
class IconVectorPane : public IconPane {
  public:
    IconRecords& Records() override { return m_records; }
    void StartProgress(int steps) override { m_steps = 0, m_total = steps; }
    void StepProgress() override {
        ++m_steps;
        if (onStep) onStep(*this);
    }
    void EndProgress() override {}
    bool CancelRequested() const override { return m_bCancel; }
    void RemoveAllIcons() override { m_records.clear(); }

    IconRecords m_records;
    bool m_bCancel = false;
    int m_steps = 0;
    int m_total = 0;
    // Runs after each step: tests press the stop button with it at a given moment, and
    // glyphtool's listing takes each record from there.
    std::function<void(IconVectorPane&)> onStep;
};

}  // namespace glyph
