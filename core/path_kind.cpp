/*
 * Classifies a path by its text alone and never opens the file. The two bitmap checks differ:
 * "A.BMP" is a Bitmap to KindByName but false to IsBitmapPath, which compares exact case.
 */
#include "path_kind.h"

#include <algorithm>
#include <string_view>

namespace glyph {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether lower (lower case) occurs in path, ASCII letters of path in any case.
bool ContainsIgnoringCase(const std::string& path, std::string_view lower) {
    return std::search(path.begin(), path.end(), lower.begin(), lower.end(),
                       [](char a, char b) { return LowerAscii(a) == b; }) != path.end();
}

}  // namespace

bool IsBitmapPath(const std::string& path) { return path.find(".bmp") != std::string::npos; }

NamedKind KindByName(const std::string& path) {
    // The icon test comes first, so a path holding both, such as "x.bmp.ico", is an IconFile.
    if (ContainsIgnoringCase(path, ".ico")) return NamedKind::IconFile;
    if (ContainsIgnoringCase(path, ".bmp")) return NamedKind::Bitmap;
    return NamedKind::Module;
}

std::string NameSuffix(const std::string& path) {
#ifdef _WIN32
    const std::size_t slash = path.find_last_of("/\\");
#else
    const std::size_t slash = path.find_last_of('/');
#endif
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    // A dot before start belongs to a directory: "a.b/c" has start 4 and dot 1, so there is no
    // suffix.
    if (dot == std::string::npos || dot < start) return {};
    return path.substr(dot + 1);
}

}  // namespace glyph
