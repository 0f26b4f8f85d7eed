// glyphtool's list, build, export and extract over Glyphary's readers, writers and
// duplicate finder.
// Each returns the process's exit code.
#pragma once

#include <string>
#include <vector>

#include "options.h"

namespace glyphtool {

// The operands with each folder replaced by its files (not its subfolders), in the order
// Glyphary's Open All reads a folder. False when a folder could not be read, which is said.
bool ExpandFolders(const std::vector<std::string>& operands, std::vector<std::string>& files);

int RunList(const Options& options);
int RunBuild(const Options& options);
int RunExport(const Options& options);
int RunExtract(const Options& options);

}  // namespace glyphtool
