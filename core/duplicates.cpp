// Placeholder until the duplicate finder lands.
#include "duplicates.h"

namespace glyph {
std::vector<std::size_t> FindDuplicates(const IconRecords&) { return {}; }
}  // namespace glyph
