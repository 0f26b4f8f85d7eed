// Placeholder until the 16-bit module reader lands.
#include "module_reader.h"

namespace glyph {
std::optional<ImageBlock> ReadModuleIcon(const QString&, int) { return std::nullopt; }
int CountModuleIcons(const QString&) { return 0; }
}  // namespace glyph
