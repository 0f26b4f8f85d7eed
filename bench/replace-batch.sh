#!/usr/bin/env bash
# export --all of a 1,200-icon library into a folder that already holds all 1,200 files (from
# an earlier export of the same library, and from another library of the same name, whose
# files all differ), beside the same export into an empty folder and beside the floor of
# replacing files at all: a process that writes each file under a temporary name and renames
# it over the old one, with no sync of any kind (what the file system costs to let go of the
# old files).
# Whole processes, median of RUNS runs taken in turns; the folder is refilled before each.
# First in a temporary folder of the machine's own (TMPDIR), then, when the script runs as root
# and can loop-mount an ext4 image, on a file system mounted without discard, which frees
# blocks without waiting for the disk to be told (where the first is mounted with discard,
# the two differ most in what letting go of the old files costs).
#   bench/replace-batch.sh            RUNS=11 by default
set -euo pipefail
. "$(dirname "$0")/lib.sh" 11
bench_build glyphtool
g=$glyphtool
bench_work
bench_timer
bench_corpus
cat > replace_files.c <<'C'
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
int main(int argc, char** argv) {
    int n = atoi(argv[2]), size = atoi(argv[3]);
    static char buf[1 << 16];
    for (int i = 0; i < n; ++i) {
        char name[4096], temp[4096];
        snprintf(name, sizeof name, "%s/library.icl-%d.ico", argv[1], i + 1);
        snprintf(temp, sizeof temp, "%s.new", name);
        int fd = open(temp, O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0 || write(fd, buf, size) != size || close(fd) != 0 || rename(temp, name) != 0)
            return 1;
    }
    return 0;
}
C
cc -O2 -o replace_files replace_files.c
mkdir held && "$g" export --all -o held library.icl >/dev/null
mkdir other held2 && "$g" build -o other/library.icl $(ls icos/*.ico | tail -1200) >/dev/null
"$g" export --all -o held2 other/library.icl >/dev/null

# The three exports and the floor, in the current folder, which holds the inputs.
measure() {
  local empty same differ floor
  read -r empty same differ floor <<< "$(echo $("$work/timed" "$runs" \
    "out|$g export --all -o out library.icl" "out<held|$g export --all -o out library.icl" \
    "out<held2|$g export --all -o out library.icl" "out<held2|$work/replace_files out 1200 766"))"
  printf 'export --all, empty folder                 %8.2f ms\n' "$empty"
  printf 'export --all, folder holding the same files %8.2f ms  (x%.2f of the empty folder)\n' \
    "$same" "$(bench_ratio "$same" "$empty")"
  printf 'export --all, folder holding other files    %8.2f ms  (x%.2f of the empty folder, x%.2f of replacing without sync, %.2f ms)\n' \
    "$differ" "$(bench_ratio "$differ" "$empty")" "$(bench_ratio "$differ" "$floor")" "$floor"
}

echo "== $(df --output=target . | tail -1) ($(findmnt -no FSTYPE,OPTIONS -T . 2>/dev/null || echo '?'))"
measure

# The same on a file system of its own, mounted without discard. Its disk is an image file in
# the folder above, so what reaches the disk there goes through the first file system too.
if [ "$(id -u)" != 0 ] || ! command -v mkfs.ext4 >/dev/null; then
  echo "(no run without discard: it needs root and mkfs.ext4, to loop-mount an ext4 image)"
  exit 0
fi
truncate -s 1G ext4.img
mkfs.ext4 -q -F ext4.img
mkdir nodiscard
if ! mount -o loop,nodiscard ext4.img nodiscard 2>/dev/null; then
  echo "(no run without discard: the ext4 image cannot be loop-mounted here)"
  exit 0
fi
trap 'cd /; umount "$work/nodiscard"; rm -rf "$work"' EXIT
cp -a library.icl held held2 nodiscard/
sync
cd nodiscard
echo "== a loop-mounted ext4 image ($(findmnt -no OPTIONS -T .))"
measure
