// Placeholder until the library writer lands.
#include "library_writer.h"

namespace glyph {
bool WriteIconLibrary(IconPane&, const QString&) { return false; }
}  // namespace glyph
