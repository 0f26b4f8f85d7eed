// A close() of our own in front of the C library's, for the tests that need a close to fail
// the way a network file system's does when the file's data cannot be written back: the
// descriptor is closed and EIO reported. It fails only once a forked child asked for it.
#include "support/child_process.h"

#ifdef __linux__
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace {
bool g_closesFail = false;
}  // namespace

namespace glyph::test {
void MakeEveryCloseFail() { g_closesFail = true; }
}  // namespace glyph::test

extern "C" int close(int fd) {
    const long rc = ::syscall(SYS_close, fd);
    if (rc == 0 && g_closesFail) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(rc);
}
#endif
