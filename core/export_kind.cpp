/*
 * Judges a path by its suffix alone, never by the file's content, and completes a path that has
 * none.
 */
#include "export_kind.h"

#include <algorithm>
#include <string_view>

#include "core/path_kind.h"

namespace glyph {
namespace {

// Only A to Z are folded, whatever the locale, and `lower` must already be lower case. Texts of
// different length never match.
bool SameLetters(const std::string& text, std::string_view lower) {
    return std::equal(text.begin(), text.end(), lower.begin(), lower.end(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

}  // namespace

ExportKind ExportKindOf(const std::string& path) {
    const std::string suffix = NameSuffix(path);
    if (SameLetters(suffix, "bmp")) return ExportKind::Bitmap;
    if (SameLetters(suffix, "png")) return ExportKind::Png;
    return ExportKind::Icon;
}

std::string WithExportSuffix(const std::string& path) {
    if (path.empty() || !NameSuffix(path).empty()) return path;
    // "app" and "app." both become "app.ico".
    return path.back() == '.' ? path + "ico" : path + ".ico";
}

}  // namespace glyph
