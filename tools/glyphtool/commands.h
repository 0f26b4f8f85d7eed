// glyphtool's list, build, export and extract over Glyphary's readers, writers and
// duplicate finder.
// Each returns the process's exit code.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "options.h"

namespace glyphtool {

// The operands with each folder replaced by its files (not its subfolders), in the order
// Glyphary's Open All reads a folder. False when a folder could not be read, which is said.
bool ExpandFolders(const std::vector<std::string>& operands, std::vector<std::string>& files);
// Runs each operand; run says whether it turned out to be a folder, whose files (not its
// subfolders) are then run in the same order. Each name is looked at once, by run opening
// it. False when a folder could not be read, which is said.
bool ForEachInput(const std::vector<std::string>& operands,
                  const std::function<bool(const std::string& file)>& run);

int RunList(const Options& options);
int RunBuild(const Options& options);
int RunExport(const Options& options);
int RunExtract(const Options& options);

}  // namespace glyphtool
