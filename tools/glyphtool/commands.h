// glyphtool's list, build, export and extract over Glyphary's readers, writers and
// duplicate finder.
// Each returns the process's exit code.
#pragma once

#include "options.h"

namespace glyphtool {

int RunList(const Options& options);
int RunBuild(const Options& options);
int RunExport(const Options& options);
int RunExtract(const Options& options);

}  // namespace glyphtool
