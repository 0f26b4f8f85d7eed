/*
 * Removes records, or moves them as one block, by position. Position lists are first brought to a
 * strictly ascending, in-range form, which lets the loops work in one pass. A move is computed as
 * a permutation of old positions by MoveOrder and then carried out by ApplyOrder.
 */
#include "record_positions.h"

#include <algorithm>
#include <utility>

namespace glyph {
namespace {

// Ascending, without repeats, each below n.
std::vector<std::size_t> Normalized(std::span<const std::size_t> positions, std::size_t n) {
    std::vector<std::size_t> out;
    // A list already in order is copied as it is, without the sort.
    if (ArePositionsOf(positions, n)) return {positions.begin(), positions.end()};
    for (std::size_t p : positions)
        if (p < n) out.push_back(p);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace

bool ArePositionsOf(std::span<const std::size_t> positions, std::size_t count) {
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i] >= count) return false;
        // Strict comparison, so a repeat fails as well as a descent: {1, 1} is refused.
        if (i > 0 && positions[i] <= positions[i - 1]) return false;
    }
    return true;
}

void RemovePositions(IconRecords& records, std::span<const std::size_t> positions) {
    if (!ArePositionsOf(positions, records.size())) {
        const std::vector<std::size_t> valid = Normalized(positions, records.size());
        // Recurses once at most, because the normalized list passes the check above.
        RemovePositions(records, valid);
        return;
    }
    // One compaction: every kept record moves down at most once.
    std::size_t next = 0;  // index into positions
    std::size_t out = 0;
    for (std::size_t in = 0; in < records.size(); ++in) {
        if (next < positions.size() && positions[next] == in) {
            ++next;
            continue;
        }
        // Skipped while nothing has been removed yet, so a record is not moved onto itself.
        if (out != in) records[out] = std::move(records[in]);
        ++out;
    }
    records.resize(out);
}

std::vector<std::size_t> MoveOrder(std::size_t n, std::span<const std::size_t> positions,
                                   std::size_t place) {
    place = std::min(place, n);
    const std::vector<std::size_t> block = Normalized(positions, n);
    std::vector<bool> moving(n, false);
    for (std::size_t p : block) moving[p] = true;
    std::vector<std::size_t> order;
    order.reserve(n);
    for (std::size_t i = 0; i < place; ++i)
        if (!moving[i]) order.push_back(i);
    // With n 5, positions {1, 3} and place 4, the first loop gives 0, 2, the block adds 1, 3 and
    // the last loop adds 4.
    order.insert(order.end(), block.begin(), block.end());
    for (std::size_t i = place; i < n; ++i)
        if (!moving[i]) order.push_back(i);
    return order;
}

void ApplyOrder(IconRecords& records, std::span<const std::size_t> order) {
    // An order of another length leaves the records untouched. The entries themselves are not
    // checked: a repeated one would take from a record already moved away.
    if (order.size() != records.size()) return;
    IconRecords reordered;
    reordered.reserve(records.size());
    for (std::size_t old : order) reordered.push_back(std::move(records[old]));
    records = std::move(reordered);
}

std::size_t MovePositionsTo(IconRecords& records, std::span<const std::size_t> positions,
                            std::size_t place) {
    const std::size_t n = records.size();
    place = std::min(place, n);
    const std::vector<std::size_t> block = Normalized(positions, n);
    // The block begins after the records ahead of place that stay where they are.
    const auto movedAhead = std::lower_bound(block.begin(), block.end(), place) - block.begin();
    ApplyOrder(records, MoveOrder(n, block, place));
    // Each block member ahead of place leaves a gap that closes: positions {1, 3} moved to place 4
    // begin at 4 - 2 = 2.
    return place - static_cast<std::size_t>(movedAhead);
}

}  // namespace glyph
