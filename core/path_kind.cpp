#include "path_kind.h"

namespace glyph {

bool IsBitmapPath(const QString& path) { return path.contains(QLatin1String(".bmp")); }

NamedKind KindByName(const QString& path) {
    const QString lower = path.toLower();
    if (lower.contains(QLatin1String(".ico"))) return NamedKind::IconFile;
    if (lower.contains(QLatin1String(".bmp"))) return NamedKind::Bitmap;
    return NamedKind::Module;
}

}  // namespace glyph
