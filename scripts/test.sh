#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UBSan, runs every test headless.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
build="$top/build-test"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGLYPH_SANITIZE=ON >/dev/null
fi
cmake --build "$build" ${GLYPH_JOBS:+-j "$GLYPH_JOBS"}
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
jobs=${GLYPH_JOBS:-$(nproc 2>/dev/null || echo 2)}
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"

# Last: platform, core and glyphtool built for 32- and 64-bit Windows and tested under Wine.
"$top/scripts/test-windows.sh"
