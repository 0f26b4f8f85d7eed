// Running a piece of a test in a forked child: as nobody, or under a file-size limit, or to
// be killed half-way. The child's exit code tells the parent what it saw.
#pragma once

#include <functional>
#include <optional>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#define GLYPH_TEST_HAS_FORK 1
#endif

namespace glyph::test {

#ifdef GLYPH_TEST_HAS_FORK
struct ChildLimits {
    bool dropRoot = false;                // run as nobody when started as root
    std::optional<rlim_t> fileSizeLimit;  // RLIMIT_FSIZE in bytes
};

// How a child ended: its exit code, or the signal that ended it.
struct ChildEnd {
    int exitCode = -1;  // -1 when it did not exit normally
    int signal = 0;
};

inline ChildEnd WaitForChild(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return {};
    if (WIFSIGNALED(status)) return {-1, WTERMSIG(status)};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0};
}

// Runs body in a forked child. SIGXFSZ has the system's default action there, as in a
// freshly started program: the code under test must keep a write past the limit from
// killing the process.
inline ChildEnd RunChild(const std::function<int()>& body, const ChildLimits& limits) {
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        if (limits.dropRoot && geteuid() == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(120);
        }
        if (limits.fileSizeLimit) {
            rlimit rl{*limits.fileSizeLimit, *limits.fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(121);
        }
        _exit(body());
    }
    return WaitForChild(pid);
}

// The child's exit code, -1 when it did not exit normally.
inline int RunInChild(const std::function<int()>& body, const ChildLimits& limits) {
    return RunChild(body, limits).exitCode;
}
#endif

#ifdef __linux__
#define GLYPH_TEST_HAS_FAILING_CLOSE 1
// Only in a forked child, and only in a test program linked with support/failing_close.cpp:
// from now on every close() of the process closes its file and then reports EIO.
void MakeEveryCloseFail();
#endif

}  // namespace glyph::test
