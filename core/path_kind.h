// What a file is taken to be from its name alone, before any of its bytes are read.
#pragma once

#include <QString>

namespace glyph {

// The document's loading run: ".bmp" anywhere in the path as given, exact case.
bool IsBitmapPath(const QString& path);

// The readers: ".ico" anywhere in a lower-case copy of the path names an icon file, else
// ".bmp" a bitmap; every other name is read as a 16-bit module.
enum class NamedKind { IconFile, Bitmap, Module };
NamedKind KindByName(const QString& path);

}  // namespace glyph
