/*
 * Converts UTF-8 paths for the file system and splits or joins them as plain strings, with Windows
 * rules chosen at compile time.
 */
#include "output_paths.h"

#include <algorithm>

namespace glyphtool {
namespace {

bool IsSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

}  // namespace

std::filesystem::path NativePath(const std::string& utf8) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#else
    return std::filesystem::path(utf8);
#endif
}

std::string FileNameOf(const std::string& path) {
    std::size_t start = path.size();
    while (start > 0 && !IsSeparator(path[start - 1])) --start;
#ifdef _WIN32
    // In C:app.exe no separator follows the drive, so the name starts after the colon.
    if (start == 0 && path.size() >= 2 && path[1] == ':') start = 2;
#endif
    return path.substr(start);
}

std::string PathInFolder(std::string folder, const std::string& name) {
#ifdef _WIN32
    std::replace(folder.begin(), folder.end(), '\\', '/');
#endif
    // One trailing slash goes before one is added: out and out/ both give out/name, while / stays
    // the root.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + name;
}

}  // namespace glyphtool
