#include "pane_operations.h"

#include <QGuiApplication>
#include <QItemSelectionModel>
#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "builder/panes/icl_view.h"
#include "builder/panes/icon_list_ctrl.h"
#include "core/duplicates.h"

namespace glyph {
namespace {

// The wait cursor for the length of a transfer.
class WaitCursor {
  public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

int Steps(std::size_t n) {
    return static_cast<int>(std::min<std::size_t>(n, std::numeric_limits<int>::max() / 2));
}

// Appends copies of the records at positions to target, a step each; the number copied.
std::size_t CopyPositionsTo(CIclView& source, CIclView& target,
                            std::span<const std::size_t> positions) {
    CIconListModel& to = target.Items();
    to.Reserve(target.Records().size() + positions.size());
    std::size_t copied = 0;
    for (std::size_t p : positions) {
        if (const CIconEntry* record = source.Items().ItemData(static_cast<int>(p)))
            to.AppendRecord(record->MakeCopy());
        ++copied;
        source.StepProgress();
        if (source.m_bCancel) break;
    }
    // The copies become items together: one insertion however many there are.
    to.ListNewRecords();
    return copied;
}

// Deletes positions (ascending) from the last down, a step each, until stopped; the number
// deleted. What is deleted by the time events are let through is gone from the list then,
// in one change for all of it.
std::size_t DeletePositions(CIclView& view, std::span<const std::size_t> positions, int steps) {
    view.StartProgress(steps);
    const std::vector<std::size_t> selected = view.SelectedPositions();
    std::size_t deleted = 0;
    std::size_t kept = positions.size();  // positions[kept...] are gone from the list
    auto removeDeleted = [&] {
        const std::size_t from = positions.size() - deleted;
        if (from >= kept) return;
        view.Items().RemovePositions(positions.subspan(from, kept - from));
        kept = from;
    };
    while (deleted < positions.size()) {
        ++deleted;
        if (view.Progress().PumpDue()) removeDeleted();
        view.StepProgress();
        if (view.m_bCancel) break;
    }
    removeDeleted();
    const std::span<const std::size_t> gone = positions.subspan(positions.size() - deleted);
    if (gone.empty()) return 0;
    view.m_nSelCursor = -1;
    // Whatever was selected and is still there stays selected, at its new place.
    std::vector<std::size_t> still;
    std::size_t removedBefore = 0;
    for (std::size_t p : selected) {
        while (removedBefore < gone.size() && gone[removedBefore] < p) ++removedBefore;
        if (removedBefore < gone.size() && gone[removedBefore] == p) continue;
        still.push_back(p - removedBefore);
    }
    if (!still.empty()) view.SelectPositions(still);
    return deleted;
}

}  // namespace

void CopySelectedTo(CIclView& source, CIclView& target, bool move) {
    if (&target == &source) return;
    WaitCursor wait;
    const std::vector<std::size_t> selected = source.SelectedPositions();
    const std::size_t s = selected.size();
    source.SetActivity(move ? CIclView::Activity::Moving : CIclView::Activity::Copying);
    source.StartProgress(Steps(move ? s * 2 : s));
    const std::size_t copied = CopyPositionsTo(source, target, selected);
    if (move) {
        // Only what reached the other pane leaves this one; the rest stays selected.
        DeletePositions(source, std::span<const std::size_t>(selected.data(), copied),
                        Steps(s * 2));
    }
    source.EndProgress();
}

void CopyAllTo(CIclView& source, CIclView& target) {
    if (&target == &source) return;
    WaitCursor wait;
    const std::size_t n = static_cast<std::size_t>(source.GetItemCount());
    std::vector<std::size_t> all(n);
    for (std::size_t i = 0; i < n; ++i) all[i] = i;
    source.SetActivity(CIclView::Activity::Copying);
    source.StartProgress(Steps(n));
    CopyPositionsTo(source, target, all);
    source.EndProgress();
}

void DeleteSelected(CIclView& view, bool partOfMove) {
    WaitCursor wait;
    const std::vector<std::size_t> selected = view.SelectedPositions();
    const std::size_t s = selected.size();
    if (!partOfMove) view.SetActivity(CIclView::Activity::Deleting);
    DeletePositions(view, selected, Steps(partOfMove ? s * 2 : s));
    view.RenumberIcons();
    view.EndProgress();
}

bool EliminateDuplicates(CIclView& view) {
    WaitCursor wait;
    if (QItemSelectionModel* selection = view.List().selectionModel()) selection->clearSelection();
    const std::size_t n = static_cast<std::size_t>(view.GetItemCount());
    view.SetActivity(CIclView::Activity::FindingDuplicates);
    view.StartProgress(Steps(n));
    // A step per candidate: each compares the candidate with the later icons like it.
    DuplicateScan scan(view.Records());
    bool stopped = false;
    while (scan.Scanned() < n && !scan.Done()) {
        scan.Next();
        view.StepProgress();
        if (view.m_bCancel) {
            stopped = true;
            break;
        }
    }
    const std::vector<Duplicate> duplicates = scan.Found();
    std::vector<std::size_t> positions;
    positions.reserve(duplicates.size());
    for (const Duplicate& d : duplicates) positions.push_back(d.position);
    if (stopped) {
        // What the scan found before the stop stays selected; nothing is deleted.
        view.SelectPositions(positions);
        view.EndProgress();
        return false;
    }
    if (positions.empty()) {
        view.EndProgress();
        return false;
    }
    view.SetActivity(CIclView::Activity::Deleting);
    const std::size_t deleted = DeletePositions(view, positions, Steps(positions.size()));
    view.RenumberIcons();
    view.EndProgress();
    view.ShowDuplicateCount(deleted);
    return true;
}

void MoveSelectionTo(CIclView& view, std::size_t place) {
    const std::vector<std::size_t> selected = view.SelectedPositions();
    if (selected.empty()) return;
    view.Items().MovePositionsTo(selected, place);
    view.RenumberIcons();
}

}  // namespace glyph
