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
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/runtime" ASAN_OPTIONS=detect_leaks=0
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$work/icons"
chmod 700 "$XDG_RUNTIME_DIR"
# The sample: the icons of the test modules as one library; Skimlet starts knowing it.
"$build/tools/glyphtool/glyphtool" build -o "$work/icons/sample.icl" \
  "$top/tests/fixtures/pe/icons32.dll" "$top/tests/fixtures/pe/icons64.dll" >/dev/null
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
      id=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$3" | grep -v "has no name" | head -1 | awk "{print \$1}")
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
  shoot glyphary "Glyphary" "$scale" "$build/builder/glyphary" "$work/icons/sample.icl"
  shoot skimlet "Skimlet" "$scale" "$build/extractor/skimlet" "$work/icons/sample.icl"
done
