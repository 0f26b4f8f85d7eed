#!/usr/bin/env bash
# Installs what is missing, builds Glyphary (release) and starts it with the given arguments.
# With "skimlet" as the first argument it builds and starts Skimlet instead.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
build="$top/build"
target=glyphary
program="$build/builder/glyphary"
if [ "${1:-}" = skimlet ]; then
  shift
  target=skimlet
  program="$build/extractor/skimlet"
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPH_TESTS=OFF -DGLYPH_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target "$target"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: run $target under a virtual display with: xvfb-run -a $program" >&2
  exit 1
fi
exec "$program" "$@"
