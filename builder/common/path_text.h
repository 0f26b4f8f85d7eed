// File names cross from the widgets, which hold them as QString, to the core and the
// platform, which take them as UTF-8.
#pragma once

#include <QString>
#include <string>

namespace glyph {

inline std::string ToPath(const QString& path) { return path.toStdString(); }
inline QString FromPath(const std::string& path) { return QString::fromStdString(path); }

}  // namespace glyph
