#include "export_kind.h"

#include "core/file_names.h"

namespace glyph {

ExportKind ExportKindOf(const std::string& path) {
    const std::string suffix = NameSuffix(path);
    if (suffix.size() == 3 && NameContains(suffix, "bmp")) return ExportKind::Bitmap;
    if (suffix.size() == 3 && NameContains(suffix, "png")) return ExportKind::Png;
    return ExportKind::Icon;
}

std::string WithExportSuffix(const std::string& path) {
    if (path.empty() || !NameSuffix(path).empty()) return path;
    return path.back() == '.' ? path + "ico" : path + ".ico";
}

}  // namespace glyph
