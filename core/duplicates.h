// Which records "Eliminate Duplicates" removes: of every group of equal images, every one
// after the first.
#pragma once

#include <cstddef>
#include <vector>

#include "core/icon_pane.h"

namespace glyph {

// Positions to delete, ascending.
std::vector<std::size_t> FindDuplicates(const IconRecords& records);

// The same positions, each with the position of the first equal record, the one that stays.
struct Duplicate {
    std::size_t position;
    std::size_t kept;
    bool operator==(const Duplicate&) const = default;
};
std::vector<Duplicate> FindDuplicatesWithKept(const IconRecords& records);

}  // namespace glyph
