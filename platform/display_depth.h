// The display's colour depth: bits per pixel times colour planes. The GUI sets it from the
// screen at start-up; tests and the command-line tool set it themselves.
#pragma once

namespace platform {

int DisplayColourDepth();
void SetDisplayColourDepth(int bitsTimesPlanes);

}  // namespace platform
