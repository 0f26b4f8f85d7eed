// Placeholder until the export writers land.
#include "export_writers.h"

namespace glyph {
bool WriteIconFile(const QString&, std::span<const std::uint8_t>) { return false; }
bool WriteBitmapFile(const QString&, std::span<const std::uint8_t>) { return false; }
}  // namespace glyph
