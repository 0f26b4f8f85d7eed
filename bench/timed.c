// Times whole processes side by side: each command RUNS times, the commands taking turns run
// by run, each started directly with posix_spawn (output to /dev/null) and waited for; prints
// each median in ms. A command "DIR|cmd" gets DIR emptied before each of its runs, outside the
// time; "DIR<SRC|cmd" gets DIR made a copy of SRC instead.
//   ./timed RUNS "cmd args" "out|cmd args" ...
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "timing.h"
extern char** environ;
static int run(char** argv, posix_spawn_file_actions_t* actions) {
    pid_t pid;
    int status;
    if (posix_spawnp(&pid, argv[0], actions, NULL, argv, environ) != 0) return -1;
    return waitpid(pid, &status, 0) == pid ? 0 : -1;
}
int main(int argc, char** argv) {
    const int runs = atoi(argv[1]), n = argc - 2;
    char*** cmds = calloc(n, sizeof *cmds);
    char** fresh = calloc(n, sizeof *fresh);
    char** source = calloc(n, sizeof *source);
    for (int i = 0; i < n; ++i) {
        char* text = strdup(argv[i + 2]);
        char* bar = strchr(text, '|');
        if (bar) {
            *bar = 0, fresh[i] = text, text = bar + 1;
            char* from = strchr(fresh[i], '<');
            if (from) *from = 0, source[i] = from + 1;
        }
        cmds[i] = words(text);
    }
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    double* t = calloc((size_t)n * runs, sizeof *t);
    for (int r = 0; r < runs; ++r) {
        for (int i = 0; i < n; ++i) {
            if (fresh[i]) {
                char* rm[] = {"rm", "-rf", fresh[i], NULL};
                char* mk[] = {"mkdir", "-p", fresh[i], NULL};
                char* cp[] = {"cp", "-a", source[i] ? source[i] : "", fresh[i], NULL};
                if (run(rm, &quiet) || run(source[i] ? cp : mk, &quiet)) return 1;
                // What the copy left to write back is not this command's to wait for.
                sync();
            }
            const double start = now();
            if (run(cmds[i], &quiet)) return 1;
            t[(size_t)i * runs + r] = now() - start;
        }
    }
    print_medians(t, n, runs);
    return 0;
}
