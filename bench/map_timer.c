// Times programs from exec to their first window mapped on an X display: watches the root
// window for MapNotify, starts the program with posix_spawn, and stops the clock at the
// first top-level window mapped; the program is then ended. Each command RUNS times, the
// commands taking turns run by run; prints each median in ms.
//   DISPLAY=:n ./map_timer RUNS "cmd args" ...
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>

#include "timing.h"
extern char** environ;
int main(int argc, char** argv) {
    const int runs = atoi(argv[1]), n = argc - 2;
    Display* d = XOpenDisplay(NULL);
    if (!d) return 1;
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, True);
    char*** cmds = calloc(n, sizeof *cmds);
    for (int i = 0; i < n; ++i) cmds[i] = words(strdup(argv[i + 2]));
    double* t = calloc((size_t)n * runs, sizeof *t);
    for (int r = 0; r < runs; ++r) {
        for (int i = 0; i < n; ++i) {
            XSync(d, True);  // nothing left over from the last run
            pid_t pid;
            const double start = now();
            if (posix_spawnp(&pid, cmds[i][0], NULL, NULL, cmds[i], environ) != 0) return 2;
            double mapped = -1;
            while (mapped < 0) {
                while (XPending(d)) {
                    XEvent e;
                    XNextEvent(d, &e);
                    if (e.type == MapNotify && mapped < 0 && !e.xmap.override_redirect)
                        mapped = now() - start;
                }
                if (mapped >= 0) break;
                if (now() - start > 20000) return 3;  // never showed a window
                fd_set fds;
                FD_ZERO(&fds);
                FD_SET(ConnectionNumber(d), &fds);
                struct timeval tv = {0, 20000};
                select(ConnectionNumber(d) + 1, &fds, NULL, NULL, &tv);
            }
            t[(size_t)i * runs + r] = mapped;
            kill(pid, SIGTERM);
            waitpid(pid, NULL, 0);
        }
    }
    print_medians(t, n, runs);
    return 0;
}
