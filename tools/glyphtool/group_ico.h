// One icon group whole as an icon file: every image the group names, in the group's order,
// each entry with the group's own fields and the image's own byte count, the images after
// the directory. The file equals what other extractors write for the group, except where
// the group's directory would make a file readers take wrongly (see GroupIcoFile).
#pragma once

#include <string>
#include <vector>

#include "core/read_budget.h"
#include "platform/image_set.h"

namespace glyphtool {

struct GroupIco {
    platform::Bytes bytes;  // the icon file; empty when no image of the group is there
    // What was done to the group's own bytes, one sentence each: entries left out (naming
    // no image there, or an image neither PNG nor bitmap) and sides or depths written as the
    // image says instead of as the directory does.
    std::vector<std::string> notes;
    bool complete = true;     // no image was left out
    bool budgetStop = false;  // the file's reading passed what its size allows
};

// Images read count against budget; past it the file is left unmade.
GroupIco GroupIcoFile(const platform::ImageSet& set, glyph::ReadBudget& budget);

}  // namespace glyphtool
