#!/usr/bin/env bash
# glyphtool beside its peers on inputs made here: wrestool (icoutils) and plain file reads.
# Builds a Release glyphtool in build-rel/, makes a 1,200-icon 16-bit library, nine such
# libraries (10,800 icons) and, when MinGW is there, a 2,000-group PE library, and takes
# Wine's shell32.dll when Wine is installed; then times
# each command (median of RUNS whole-process runs, each started directly by a small C timer,
# the commands of a row taking turns) and prints the ratios.
#   bench/vs-peers.sh            RUNS=21 by default
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-21}
build="$top/build-rel"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGLYPH_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target glyphtool ${GLYPH_JOBS:+-j "$GLYPH_JOBS"} >/dev/null
glyphtool="$build/tools/glyphtool/glyphtool"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

python3 - <<'PY'
import struct, os
def ico(seed):
    pal = b"".join(struct.pack("<BBBB", (i * 37 + seed) & 255, (i * 91) & 255,
                               (i * 53 + seed * 7) & 255, 0) for i in range(16))
    xor = bytes((((x * 3 + y * 5 + seed) & 15) << 4) | ((x * 7 + y + seed) & 15)
                for y in range(32) for x in range(16))
    mask = bytes(((y * seed) >> 3) & 0xFF if x == 0 else 0 for y in range(32) for x in range(4))
    hdr = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 4, 0, len(xor) + len(mask), 0, 0, 0, 0)
    img = hdr + pal + xor + mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 32, 32, 16, 0, 1, 4, len(img), 22) + img
for lib in range(9):
    os.makedirs("icos%d" % lib, exist_ok=True)
    for i in range(1200):
        open("icos%d/i%04d.ico" % (lib, i), "wb").write(ico(lib * 1200 + i))
PY
for lib in 0 1 2 3 4 5 6 7 8; do "$glyphtool" build -o "lib$lib.icl" icos$lib/*.ico >/dev/null; done

have_pe=0
if command -v i686-w64-mingw32-windres >/dev/null && command -v i686-w64-mingw32-gcc >/dev/null; then
  : > pe.rc
  for i in $(seq 1 2000); do echo "$i ICON \"icos$(( (i - 1) / 1200 ))/i$(printf %04d $(( (i - 1) % 1200 ))).ico\"" >> pe.rc; done
  echo 'int __stdcall DllMainCRTStartup(void* a, unsigned b, void* c) { return 1; }' > dll.c
  i686-w64-mingw32-windres pe.rc -O coff -o pe.res
  i686-w64-mingw32-gcc -shared -nostdlib -e _DllMainCRTStartup@12 -o pe2000.dll dll.c pe.res
  have_pe=1
fi

# A process that merely creates N files of SIZE bytes: the floor of any extractor.
cat > make_files.c <<'C'
#include <stdio.h>
#include <stdlib.h>
int main(int argc, char** argv) {
    int n = atoi(argv[2]), size = atoi(argv[3]);
    static char buf[1 << 16];
    for (int i = 0; i < n; ++i) {
        char name[4096];
        snprintf(name, sizeof name, "%s/f%d.ico", argv[1], i);
        FILE* f = fopen(name, "wb");
        if (!f) return 1;
        fwrite(buf, 1, size, f);
        fclose(f);
    }
    return 0;
}
C
cc -O2 -o make_files make_files.c
# The same for files of the sizes listed in a file, one a line: the floor of extracting
# groups of those sizes.
cat > make_sized_files.c <<'C'
#include <stdio.h>
#include <stdlib.h>
int main(int argc, char** argv) {
    static char buf[1 << 20];
    FILE* list = fopen(argv[2], "r");
    long size;
    int i = 0;
    while (list && fscanf(list, "%ld", &size) == 1) {
        char name[4096];
        snprintf(name, sizeof name, "%s/f%d.ico", argv[1], i++);
        FILE* f = fopen(name, "wb");
        if (!f) return 1;
        for (long left = size; left > 0; left -= sizeof buf)
            fwrite(buf, 1, left < (long)sizeof buf ? left : sizeof buf, f);
        fclose(f);
    }
    return 0;
}
C
cc -O2 -o make_sized_files make_sized_files.c
shell32=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/shell32.dll
have_wine=0
if [ -f "$shell32" ]; then
  cp "$shell32" shell32.dll
  have_wine=1
fi
# The sizes of the files extract writes for a module, for the floor.
sizes_of() {  # module list-file
  rm -rf sizes.d && mkdir sizes.d
  "$glyphtool" extract -o sizes.d "$1" >/dev/null 2>&1 || true
  stat -c %s sizes.d/* > "$2"
  rm -rf sizes.d
}
[ "$have_wine" = 1 ] && sizes_of shell32.dll shell32.sizes
[ "$have_pe" = 1 ] && sizes_of pe2000.dll pe2000.sizes

# The timer: runs each command RUNS times, the commands taking turns run by run, each started
# directly with posix_spawn (output to /dev/null) and waited for; prints each median in ms. A
# command "DIR|cmd" gets DIR emptied before each of its runs, outside the time.
#   ./timed RUNS "cmd args" "out|cmd args" ...
cat > timed.c <<'C'
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
extern char** environ;
static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
static int compare(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}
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
    for (int i = 0; i < n; ++i) {
        char* text = strdup(argv[i + 2]);
        char* bar = strchr(text, '|');
        if (bar) *bar = 0, fresh[i] = text, text = bar + 1;
        cmds[i] = calloc(strlen(text) + 1, sizeof **cmds);
        int k = 0;
        for (char* w = strtok(text, " "); w; w = strtok(NULL, " ")) cmds[i][k++] = w;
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
                if (run(rm, &quiet) || run(mk, &quiet)) return 1;
            }
            const double start = now();
            if (run(cmds[i], &quiet)) return 1;
            t[(size_t)i * runs + r] = now() - start;
        }
    }
    for (int i = 0; i < n; ++i) {
        qsort(t + (size_t)i * runs, runs, sizeof *t, compare);
        printf("%.3f\n", t[(size_t)i * runs + runs / 2]);
    }
    return 0;
}
C
cc -O2 -o timed timed.c

GLYPHTOOL="$glyphtool" RUNS="$runs" HAVE_PE="$have_pe" HAVE_WINE="$have_wine" python3 - <<'PY'
import os, subprocess
g, runs = os.environ["GLYPHTOOL"], os.environ["RUNS"]
def timed_together(cmds):
    args = ["./timed", runs] + [(fresh + "|" if fresh else "") + cmd for cmd, fresh in cmds]
    return [float(x) for x in subprocess.run(args, capture_output=True, text=True,
                                             check=True).stdout.split()]
def timed(cmd):
    return timed_together([(cmd, None)])[0]
def row(name, ours, peers):
    cmds = [(ours[1], ours[2] if len(ours) > 2 else None)]
    cmds += [(cmd, fresh[0] if fresh else None) for _, cmd, *fresh in peers]
    t, *ps = timed_together(cmds)
    line = "%-34s %8.2f ms" % (name, t)
    for (label, *_), p in zip(peers, ps):
        line += "   %s %.2f ms (x%.2f)" % (label, p, t / p)
    print(line)
libs = " ".join("lib%d.icl" % i for i in range(9))
print("glyphtool --version               %8.2f ms" % timed(g + " --version"))
row("list, 1,200-icon 16-bit library", ("", g + " list lib0.icl"),
    [("wrestool -l", "wrestool -l lib0.icl"), ("cat", "cat lib0.icl")])
if os.environ["HAVE_PE"] == "1":
    row("list, 2,000-group PE library", ("", g + " list pe2000.dll"),
        [("wrestool -l", "wrestool -l pe2000.dll"), ("cat", "cat pe2000.dll")])
row("list, 10,800 icons in 9 libraries", ("", g + " list " + libs), [("cat", "cat " + libs)])
row("export --all, 1,200-icon library", ("", g + " export --all -o out lib0.icl", "out"),
    [("wrestool -x", "wrestool -x -t14 -o out lib0.icl", "out"),
     ("create 1,200 files", "./make_files out 1200 766", "out")])
if os.environ["HAVE_PE"] == "1":
    row("export --all, 2,000-group PE", ("", g + " export --all -o out pe2000.dll", "out"),
        [("wrestool -x", "wrestool -x -t14 -o out pe2000.dll", "out"),
         ("create 2,000 files", "./make_files out 2000 766", "out")])
# extract: groups whole, beside the peer writing the same files and beside merely creating
# files of their sizes; a group's PNG for 256 pixels beside the thumbnail of it.
def count(path):
    return sum(1 for _ in open(path))
if os.environ["HAVE_WINE"] == "1":
    row("extract, Wine's shell32.dll", ("", g + " extract -o out shell32.dll", "out"),
        [("wrestool -x", "wrestool -x --type=14 -o out shell32.dll", "out"),
         ("create %d files" % count("shell32.sizes"), "./make_sized_files out shell32.sizes", "out")])
if os.environ["HAVE_PE"] == "1":
    row("extract, 2,000-group PE", ("", g + " extract -o out pe2000.dll", "out"),
        [("wrestool -x", "wrestool -x --type=14 -o out pe2000.dll", "out"),
         ("create %d files" % count("pe2000.sizes"), "./make_sized_files out pe2000.sizes", "out")])
if os.environ["HAVE_WINE"] == "1":
    row("extract --format png -s 256, group 1",
        ("", g + " extract --format png --size 256 --group 1 -o out shell32.dll", "out"),
        [("thumbnail -s 256", g + " thumbnail -s 256 shell32.dll out/t.png", "out")])
row("extract --format png -s 256, library",
    ("", g + " extract --format png --size 256 --group 1 -o out lib0.icl", "out"),
    [("thumbnail -s 256", g + " thumbnail -s 256 lib0.icl out/t.png", "out")])
PY
