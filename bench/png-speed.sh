#!/usr/bin/env bash
# PNG beside the rest: export --all --format png against the .ico export of the same file, and
# thumbnail -s 128 against list of the same file; whole processes, median of RUNS runs taken
# in turns, with the ratios. Inputs: the corpus made by make-corpus.sh and, when Wine is
# there, its shell32.dll.
#   bench/png-speed.sh            RUNS=21 by default
set -euo pipefail
. "$(dirname "$0")/lib.sh" 21
bench_build glyphtool
g=$glyphtool
bench_work
bench_timer
bench_corpus
inputs="library.icl"
[ -f pe2000.dll ] && inputs="$inputs pe2000.dll"
for d in /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/wine/x86_64-windows; do
  if [ -f "$d/shell32.dll" ]; then inputs="$inputs $d/shell32.dll"; break; fi
done
for f in $inputs; do
  times=$(./timed "$runs" "ico|$g export --all -o ico $f" \
    "png|$g export --all --format png -o png $f" "$g list $f" "$g thumbnail -s 128 $f t.png")
  read -r ico png list thumb <<< "$(echo $times)"
  mkdir -p png && rm -rf png/* && "$g" export --all --format png -o png "$f" >/dev/null
  printf '%-14s export png %8.2f ms  ico %8.2f ms  (x%.2f)   thumbnail %6.2f ms  list %6.2f ms  (x%.2f)   %d PNG bytes\n' \
    "$(basename "$f")" "$png" "$ico" "$(bench_ratio "$png" "$ico")" "$thumb" "$list" \
    "$(bench_ratio "$thumb" "$list")" "$(cat png/* | wc -c)"
done
