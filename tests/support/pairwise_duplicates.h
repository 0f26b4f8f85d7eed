// The plain pairwise scan of Eliminate Duplicates: every later item equal to item e is
// selected. The reference that the fast finder must agree with, in tests and benchmarks.
#pragma once

#include <cstddef>
#include <vector>

#include "core/icon_pane.h"

namespace glyph::test {

inline std::vector<std::size_t> PairwiseDuplicates(const IconRecords& records) {
    std::vector<bool> selected(records.size(), false);
    for (std::size_t e = 0; e < records.size(); ++e)
        for (std::size_t j = e + 1; j < records.size(); ++j)
            if (records[j]->IsSameImage(*records[e])) selected[j] = true;
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < selected.size(); ++i)
        if (selected[i]) out.push_back(i);
    return out;
}

}  // namespace glyph::test
