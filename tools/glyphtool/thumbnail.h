// glyphtool thumbnail: the picture a file manager shows for a Windows program, library,
// icon library or icon file, as a PNG of the asked size (the freedesktop thumbnailer).
#pragma once

#include <QStringList>

namespace glyphtool {

// args after the word "thumbnail": [-s SIZE] FILE OUT.png. FILE may be a file:// URI.
// Returns the exit code.
int RunThumbnail(const QStringList& args);

}  // namespace glyphtool
