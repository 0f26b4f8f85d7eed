// Turning one file of any kind into icon records appended to a pane, and counting the icons
// of a file before a loading run.
#pragma once

#include <string>

#include "core/icon_pane.h"
#include "core/messages.h"
#include "platform/best_icon.h"

namespace glyph {

// What a caller may ask of one load beyond the records.
struct LoadOptions {
    // From 0 on: only the record of this origin index is wanted; the load stops once it is
    // made (or cannot be), and no other record is appended.
    int onlyIndex = -1;
    // Set when the file's reading ended because it passed what a file of its size may cost.
    bool* stoppedByBudget = nullptr;
    // Images are chosen as for a display of this many bits per pixel.
    int displayDepth = platform::kDefaultDisplayDepth;
    // When given, a path that names a folder appends and reports nothing and sets this: the
    // caller reads the folder's files instead, without looking at the name again.
    bool* isFolder = nullptr;
};

// Appends the icons of path to the pane's records; returns how many were appended. A PE
// module gives one record per icon group; any other file is read index by index (isBitmap:
// once, as a bitmap). A stop request between records empties the pane and returns 0. The
// file is opened once for the whole load. Failures are reported to messages.
int LoadIcons(MessageSink& messages, IconPane& pane, const std::string& path, bool isBitmap,
              const LoadOptions& options = {});
// The platform's icon count of the file, or when that is 0 the 16-bit module count.
int CountIcons(MessageSink& messages, const std::string& path);

}  // namespace glyph
