// Which records "Eliminate Duplicates" removes: of every group of equal images, every one
// after the first.
#pragma once

#include <cstddef>
#include <vector>

#include "core/icon_pane.h"

namespace glyph {

// Positions to delete, ascending.
std::vector<std::size_t> FindDuplicates(const IconRecords& records);

}  // namespace glyph
