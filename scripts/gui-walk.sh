#!/usr/bin/env bash
# Runs the Release Glyphary (scripts/run.sh's build) on a virtual X server with a window
# manager and drives its commands with real mouse events through xdotool: every item of
# both panes' context menus, tried promptly GLYPH_WALK_TRIES times each (default 20) with
# glibc's heap checks on, then each toolbar button and each menu item once. Screenshots
# and walk.log go to OUT (default build/gui-walk). Not part of the test command: it needs
# an X server and takes about ten minutes.
#
#   scripts/gui-walk.sh [OUT [context|toolbars|menus...]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" openbox xdotool
build=${GLYPH_WALK_BUILD:-$top/build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPH_TESTS=OFF \
    -DGLYPH_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target glyphary glyphtool ${GLYPH_JOBS:+-j "$GLYPH_JOBS"}

out=${1:-$build/gui-walk}
[ $# -gt 0 ] && shift
mkdir -p "$out"
rm -f "$out"/*.png
work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Twelve icons in pane 1: enough that a copy of the selection lets events through.
fixtures="$top/tests/fixtures/pe"
"$build/tools/glyphtool/glyphtool" build -o "$work/walk.icl" "$fixtures/icons32.dll" \
  "$fixtures/icons64.dll" "$fixtures/icons32.dll" >/dev/null

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
HOME="$work" openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

WALK_OUT="$out" WALK_APP="$build/builder/glyphary" WALK_FILE="$work/walk.icl" \
  WALK_TRIES="${GLYPH_WALK_TRIES:-20}" /usr/bin/python3 "$top/scripts/gui_walk.py" "$@"
