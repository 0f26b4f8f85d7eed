// The names of the files glyphtool writes into a folder.
#pragma once

#include <filesystem>
#include <string>

namespace glyphtool {

// A UTF-8 path as std::filesystem takes it (UTF-16 on Windows).
std::filesystem::path NativePath(const std::string& utf8);
// The last part of a path: what follows its last separator.
std::string FileNameOf(const std::string& path);
// The start of the names of files written into folder: the folder, one separator, name.
std::string PathInFolder(std::string folder, const std::string& name);

}  // namespace glyphtool
