#!/usr/bin/env bash
# Installs what is missing, builds Glyphary (release) and starts it with the given arguments.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
build="$top/build"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPH_TESTS=OFF -DGLYPH_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target glyphary
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: run Glyphary under a virtual display with: xvfb-run -a $build/builder/glyphary" >&2
  exit 1
fi
exec "$build/builder/glyphary" "$@"
