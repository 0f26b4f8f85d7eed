// The display's colour depth: bits per pixel times colour planes. The GUI sets it from the
// screen at start-up; tests and the command-line tool set it themselves.
#pragma once

namespace platform {

int DisplayColorDepth();
void SetDisplayColorDepth(int bitsTimesPlanes);

}  // namespace platform
