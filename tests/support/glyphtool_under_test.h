// The glyphtool the command tests start: this build's, or the program named in GLYPHTOOL
// (scripts/test-windows.sh names glyphtool.exe under Wine so; the tests then check the Windows
// build with the Linux one's expectations).
#pragma once

#include <cstdlib>
#include <string>

namespace glyph::test {

inline std::string GlyphtoolPath() {
    const char* given = std::getenv("GLYPHTOOL");
    return given && *given ? given : GLYPHTOOL_EXE;
}

// True when GLYPHTOOL names another build than this one's: what measures the process itself
// (its memory, its limits, its user) measures a starter and an emulator then.
inline bool GlyphtoolIsAnotherBuild() { return GlyphtoolPath() != GLYPHTOOL_EXE; }

// True when that program is a Windows build (GLYPHTOOL_ON_WINDOWS set): its file names are
// UTF-16, so names that are not UTF-8, or hold what Windows forbids (control characters,
// '"', '\\'), cannot be given to it.
inline bool GlyphtoolIsForWindows() {
    const char* set = std::getenv("GLYPHTOOL_ON_WINDOWS");
    return set && *set;
}

}  // namespace glyph::test
