#!/usr/bin/env bash
# Takes the README's pictures of Glyphary and Skimlet, each on a sample icon library, under a
# virtual display: docs/glyphary.png and docs/skimlet.png. Usage:
#   scripts/screenshots.sh [OUTDIR] [SCALE...]
# OUTDIR defaults to docs/; each SCALE (default 1) is a QT_SCALE_FACTOR, and a scale other than
# 1 adds @<SCALE>x to the names. GLYPH_BUILD names a build to use (default build/, made as
# scripts/run.sh makes it).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
out=$(realpath -m "${1:-$top/docs}")
shift || true
scales=("$@")
[ ${#scales[@]} -eq 0 ] && scales=(1)
build=${GLYPH_BUILD:-$top/build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPH_TESTS=OFF \
    -DGLYPH_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target glyphary skimlet glyphtool ${GLYPH_JOBS:+-j "$GLYPH_JOBS"}
mkdir -p "$out"

# A home of its own: no settings, recent files or registrations of the user's are touched.
# A fixed place, so that the pictures show the same paths each time.
work=/tmp/glyphary-screenshots
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/runtime" ASAN_OPTIONS=detect_leaks=0
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$work/pictures" "$HOME/Icons"
chmod 700 "$XDG_RUNTIME_DIR"
# The sample library: the projects' own pictures as icons (one at 16 x 16, which Skimlet shows
# enlarged), then the icons of the test modules.
res="$top/builder/res/icons"
for png in "$res"/glyphary_32.png "$top"/extractor/res/icons/skimlet_32.png "$res"/tb_32778.png \
  "$res"/tb_32780.png "$res"/tb_32804.png "$res"/tb_32810.png "$res"/tb_32797.png \
  "$res"/tb_32782.png "$res"/stop_134.png "$res"/glyphary_16.png; do
  name=$(basename "$png" .png)
  convert "$png" -background none -gravity center -extent "$(identify -format '%[fx:w<=16?16:32]x%[fx:w<=16?16:32]' "$png")" \
    "$work/pictures/$name.png"
  icotool -c -o "$work/pictures/$name.ico" "$work/pictures/$name.png"
done
"$build/tools/glyphtool/glyphtool" build -o "$HOME/Icons/sample.icl" "$work"/pictures/*.ico \
  "$top/tests/fixtures/pe/icons32.dll" >/dev/null
printf '[Startup]\r\nOpened=1\r\n' >"$XDG_CONFIG_HOME/skimlet.ini"

# shoot NAME TITLE SCALE PROGRAM ARG: starts the program on a virtual screen and saves its
# window, found by its title, once it has drawn.
shoot() {
  local name=$1 title=$2 scale=$3 program=$4 arg=$5 file
  file="$out/$name.png"
  [ "$scale" != 1 ] && file="$out/$name@${scale}x.png"
  QT_SCALE_FACTOR=$scale xvfb-run -a -s "-screen 0 2400x1600x24" bash -c '
    "$1" "$2" & pid=$!
    for _ in $(seq 100); do
      # The largest window of that title with a class: the main window, not its helpers.
      id=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$3" | grep -F "(\"" |
        awk "match(\$0, /[0-9]+x[0-9]+[+]/) {
               split(substr(\$0, RSTART, RLENGTH - 1), wh, \"x\"); print wh[1] * wh[2], \$1 }" |
        sort -rn | head -1 | cut -d" " -f2)
      [ -n "$id" ] && break
      sleep 0.1
    done
    sleep 2
    [ -n "$id" ] && import -window "$id" "$4"
    kill "$pid"
    [ -n "$id" ]' _ "$program" "$arg" "$title" "$file"
  # Small enough for a README: 8-bit colour where it looks the same.
  convert "$file" -strip PNG8:"$file" 2>/dev/null || true
  echo "$file"
}

for scale in "${scales[@]}"; do
  shoot glyphary "Glyphary" "$scale" "$build/builder/glyphary" "$HOME/Icons/sample.icl"
  shoot skimlet "Skimlet" "$scale" "$build/extractor/skimlet" "$HOME/Icons/sample.icl"
done
