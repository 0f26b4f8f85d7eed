#!/usr/bin/env bash
# glyphtool beside its peers on inputs made here: wrestool (icoutils) and plain file reads.
# Builds a Release glyphtool in build-rel/, makes (with bench/make-corpus.sh) a 1,200-icon
# 16-bit library, nine such libraries (10,800 icons) and, when MinGW is there, a 2,000-group
# PE library, and takes Wine's shell32.dll when Wine is installed; then times each command
# (median of RUNS whole-process runs, each started directly by bench/timed.c, the commands of
# a row taking turns) and prints the ratios.
#   bench/vs-peers.sh            RUNS=21 by default
set -euo pipefail
. "$(dirname "$0")/lib.sh" 21
bench_build glyphtool
bench_work
# library.icl and lib1.icl to lib8.icl: nine 1,200-icon libraries, 10,800 icons in all.
bench_corpus 9
have_pe=0
[ -f pe2000.dll ] && have_pe=1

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

bench_timer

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
libs = " ".join(["library.icl"] + ["lib%d.icl" % i for i in range(1, 9)])
print("glyphtool --version               %8.2f ms" % timed(g + " --version"))
row("list, 1,200-icon 16-bit library", ("", g + " list library.icl"),
    [("wrestool -l", "wrestool -l library.icl"), ("cat", "cat library.icl")])
if os.environ["HAVE_PE"] == "1":
    row("list, 2,000-group PE library", ("", g + " list pe2000.dll"),
        [("wrestool -l", "wrestool -l pe2000.dll"), ("cat", "cat pe2000.dll")])
row("list, 10,800 icons in 9 libraries", ("", g + " list " + libs), [("cat", "cat " + libs)])
row("export --all, 1,200-icon library", ("", g + " export --all -o out library.icl", "out"),
    [("wrestool -x", "wrestool -x -t14 -o out library.icl", "out"),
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
    ("", g + " extract --format png --size 256 --group 1 -o out library.icl", "out"),
    [("thumbnail -s 256", g + " thumbnail -s 256 library.icl out/t.png", "out")])
PY
