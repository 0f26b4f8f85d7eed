// What a file is taken to be from its name alone, before any of its bytes are read. Names
// are UTF-8; where case is ignored, only ASCII letters have cases.
#pragma once

#include <string>

namespace glyph {

// The document's loading run: ".bmp" anywhere in the path as given, exact case.
bool IsBitmapPath(const std::string& path);

// The readers: ".ico" anywhere in a lower-case copy of the path names an icon file, else
// ".bmp" a bitmap; every other name is read as a 16-bit module.
enum class NamedKind { IconFile, Bitmap, Module };
NamedKind KindByName(const std::string& path);

// The extension of the path's last part, without the dot: "bmp" of "a/b.x/c.bmp"; empty
// for "a/b.x/c", "c." and "dir/".
std::string NameSuffix(const std::string& path);

}  // namespace glyph
