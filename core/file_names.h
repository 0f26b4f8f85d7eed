// What a file's name tells: the readers pick their road by the letters a name contains and
// the export by its extension. Names are UTF-8; only ASCII letters compare without case.
#pragma once

#include <string>
#include <string_view>

namespace glyph {

// Whether text (lower case) occurs anywhere in the name, ASCII letters in any case.
bool NameContains(std::string_view path, std::string_view lowerText);

// The extension of the last part of the path, without the dot: "bmp" of "a/b.x/c.bmp", ""
// of "a/b.x/c", of "c." and of "dir/".
std::string NameSuffix(std::string_view path);

}  // namespace glyph
