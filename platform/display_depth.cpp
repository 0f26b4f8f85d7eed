/*
 * Keeps one process-wide depth, 32 until set; zero or less becomes 1.
 */
#include "display_depth.h"

namespace platform {
namespace {
int g_depth = 32;
}

int DisplayColourDepth() { return g_depth; }
void SetDisplayColourDepth(int bitsTimesPlanes) {
    g_depth = bitsTimesPlanes > 0 ? bitsTimesPlanes : 1;
}

}  // namespace platform
