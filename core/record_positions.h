// Position arithmetic on a pane's records, shared by the panes and glyphtool: removing a set
// of positions, moving a set of positions as one block to another place. Each runs in one
// pass over the records, so that a pane of thousands of icons changes in milliseconds.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/icon_pane.h"

namespace glyph {

// True when positions ascend strictly and all lie below count.
bool ArePositionsOf(std::span<const std::size_t> positions, std::size_t count);

// Removes the records at the given positions; the others keep their order. Positions past
// the end and repeats are ignored.
void RemovePositions(IconRecords& records, std::span<const std::size_t> positions);

// The new order of n items after the items at positions (ascending, no repeats) move as one
// block to stand before the item that was at place (0 ... n, counted before the move): entry
// i is the old position of the item that comes to stand at i. The block keeps its inner
// order, and so do the items around it.
std::vector<std::size_t> MoveOrder(std::size_t n, std::span<const std::size_t> positions,
                                   std::size_t place);

// Moves the records as MoveOrder says; returns where the block now begins.
std::size_t MovePositionsTo(IconRecords& records, std::span<const std::size_t> positions,
                            std::size_t place);

// Puts the records into the order that MoveOrder gave (a permutation of their positions).
void ApplyOrder(IconRecords& records, std::span<const std::size_t> order);

}  // namespace glyph
