// The platform's case-insensitive, locale-aware order of strings (UTF-8), as sort keys: two
// strings are in that order when their keys are, compared byte by byte; equal keys mean
// equal strings. The order follows the program's LC_COLLATE (POSIX) or the user's locale
// (Windows); in the C and POSIX locales it is the order of the case-folded code points, as
// UTF-16 code units compare.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string CollationKey(std::string_view utf8);

}  // namespace platform
