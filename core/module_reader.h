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
// While one exists (for the length of one file's load), the resource table of the module
// being read is kept between its icons instead of being read again for each; outside it,
// every read starts afresh, so a file replaced meanwhile is never read with an old table.
class ModuleTableScope {
  public:
    ModuleTableScope();
    ~ModuleTableScope();
    ModuleTableScope(const ModuleTableScope&) = delete;
    ModuleTableScope& operator=(const ModuleTableScope&) = delete;
};

}  // namespace glyph
