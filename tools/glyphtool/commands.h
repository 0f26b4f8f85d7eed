// The three commands of glyphtool over Glyphary's readers, writers and duplicate finder.
// Each returns the process's exit code.
#pragma once

#include <QStringList>

#include "options.h"

namespace glyphtool {

int RunList(const Options& options);
int RunBuild(const Options& options);
int RunExport(const Options& options);

// The order in which Glyphary's document visits the files of one loading run: ascending
// under case-insensitive, locale-aware collation, equal names kept in the given order.
QStringList SortedLikeThePendingList(QStringList paths);

}  // namespace glyphtool
