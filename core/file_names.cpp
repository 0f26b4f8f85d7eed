/*
 * Plain character scans over a path's text; nothing here looks at the file itself.
 */
#include "file_names.h"

#include <algorithm>

namespace glyph {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool NameContains(std::string_view path, std::string_view lowerText) {
    // Only the path's letters are lowered, so a capital in lowerText never matches.
    const auto it = std::search(path.begin(), path.end(), lowerText.begin(), lowerText.end(),
                                [](char a, char b) { return LowerAscii(a) == b; });
    // For an empty path and empty text the search returns the end, yet that counts as found.
    return it != path.end() || lowerText.empty();
}

std::string NameSuffix(std::string_view path) {
#ifdef _WIN32
    const std::size_t slash = path.find_last_of("/\\");
#else
    const std::size_t slash = path.find_last_of('/');
#endif
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

}  // namespace glyph
