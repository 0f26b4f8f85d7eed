#!/usr/bin/env bash
# Installs what is missing, then builds everything and runs every test headless, twice: in
# a Debug build with AddressSanitizer and UBSan (build-test/), and in the optimised build
# the programs ship in, assertions kept, with glibc's own heap checks (build-test-release/);
# last the Windows builds under Wine (scripts/test-windows.sh). Arguments go to both ctest
# runs of the Linux suite.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
jobs=${GLYPH_JOBS:-$(nproc 2>/dev/null || echo 2)}

# Configures a build folder the first time, then builds it.
build() {
  local dir=$1
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$top" -B "$dir" -G Ninja "$@" >/dev/null
  fi
  cmake --build "$dir" ${GLYPH_JOBS:+-j "$GLYPH_JOBS"}
}

# ---- Linux suite ----
export QT_QPA_PLATFORM=offscreen

# Debug, AddressSanitizer and UBSan.
build "$top/build-test" -DCMAKE_BUILD_TYPE=Debug -DGLYPH_SANITIZE=ON
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
  UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
  ctest --test-dir "$top/build-test" --output-on-failure -j "$jobs" "$@"

# What scripts/run.sh and the package build (RelWithDebInfo), but with assertions: CMake's
# flags for it without -DNDEBUG. Sanitizers miss what uninstrumented Qt code does to freed
# memory; glibc's checking allocator and freed blocks filled with junk make a corrupted
# heap abort the test that corrupted it.
build "$top/build-test-release" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g"
malloc_debug=/lib/$(gcc -print-multiarch 2>/dev/null || true)/libc_malloc_debug.so.0
[ -f "$malloc_debug" ] || malloc_debug=  # before glibc 2.34 the checks need no library
LD_PRELOAD="${malloc_debug}${LD_PRELOAD:+:$LD_PRELOAD}" \
  GLIBC_TUNABLES=glibc.malloc.check=3:glibc.malloc.perturb=165 MALLOC_CHECK_=3 MALLOC_PERTURB_=165 \
  ctest --test-dir "$top/build-test-release" --output-on-failure -j "$jobs" "$@"

# ---- Windows ----
# Last: platform, core and glyphtool built for 32- and 64-bit Windows and tested under Wine.
"$top/scripts/test-windows.sh"
