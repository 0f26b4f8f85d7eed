// What the pane commands do to a pane's icons, each a long operation under the frame's
// progress run whose every step does its share of the work, so that a stop leaves exactly
// what was done: copies carry no origin, a move deletes what it copied, a deletion removes
// the icons as the bar moves.
#pragma once

#include <cstddef>

namespace glyph {

class CIclView;

// The selected icons of source appended to target, a step each; a move then deletes from
// source what reached target.
void CopySelectedTo(CIclView& source, CIclView& target, bool move);
void CopyAllTo(CIclView& source, CIclView& target);
// partOfMove: the second half of a move, which goes on from its bar.
void DeleteSelected(CIclView& view, bool partOfMove);
// Deletes every icon equal to an earlier one and shows their number on the status bar;
// true when icons were deleted. Stopped, it deletes nothing and selects what it found.
bool EliminateDuplicates(CIclView& view);
// Moves the selected icons as a block before the icon at place (counted before the move);
// used when icons are dropped inside their own pane.
void MoveSelectionTo(CIclView& view, std::size_t place);

}  // namespace glyph
