// Which file an exported icon becomes, told by the name the user chose: a name ending in
// ".bmp" (any case) a bitmap, in ".png" a PNG image, any other an icon file.
#pragma once

#include <string>

namespace glyph {

enum class ExportKind { Icon, Bitmap, Png };

ExportKind ExportKindOf(const std::string& path);

// A file name without extension gets ".ico", as the export dialog completes it.
std::string WithExportSuffix(const std::string& path);

}  // namespace glyph
