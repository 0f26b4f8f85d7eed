// Placeholder until the loader lands.
#include "loader.h"

namespace glyph {
int LoadIcons(IconPane&, const QString&, bool) { return 0; }
int CountIcons(const QString&) { return 0; }
}  // namespace glyph
