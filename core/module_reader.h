// Icons of 16-bit (NE) modules: icon libraries and 16-bit programs and libraries.
#pragma once

#include <QString>
#include <optional>

#include "core/icon_readers.h"

namespace glyph {

// The best image of the module's index-th icon group for the display's colour limit.
std::optional<ImageBlock> ReadModuleIcon(const QString& path, int index);
// The count of the first icon-group or icon-image type of the module's resource table.
int CountModuleIcons(const QString& path);
// Drops the resource table kept from the last module read. Every load starts with it, so
// that a file replaced since (even by one of the same size and time) is read afresh.
void ForgetModuleTables();

}  // namespace glyph
