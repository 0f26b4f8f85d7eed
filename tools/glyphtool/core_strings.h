// core/ and platform/ still take Qt's strings: the command line's UTF-8 crosses here.
#pragma once

#include <QString>
#include <string>

namespace glyphtool {

inline QString CoreString(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace glyphtool
