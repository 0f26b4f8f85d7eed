#!/usr/bin/env bash
# Builds platform/, core/ and glyphtool for 32- and 64-bit Windows with MinGW-w64 and runs,
# under Wine, the tests that need no Qt, the Windows-only checks of tests/windows/, and
# glyphtool's command tests (the Linux test program, started on glyphtool.exe). Installs what
# is missing. Everything lives in the build folder: Debian's libpng and libdeflate sources and
# the Windows builds of libpng, libdeflate and GoogleTest (made once), both Windows builds, and
# Wine's own prefix.
#
#   GLYPH_WINDOWS_BUILD  the build folder (build-windows)
#   GLYPH_LINUX_BUILD    the Linux build whose glyphtool tests are run (build-test)
#   GLYPH_JOBS           parallel jobs
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${GLYPH_WINDOWS_BUILD:-$top/build-windows}
linux=${GLYPH_LINUX_BUILD:-$top/build-test}
jobs=${GLYPH_JOBS:-$(nproc 2>/dev/null || echo 2)}
triples=(i686-w64-mingw32 x86_64-w64-mingw32)

"$top/scripts/windows-deps.sh"
mkdir -p "$build"
build=$(cd "$build" && pwd)

step() { printf '\n== %s\n' "$*"; }

# --- Wine: its own prefix, quiet, no display; stopped on every way out -----------------------
export WINEPREFIX="$build/wine" WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installer prompts: nothing here needs .NET or a browser engine.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
stop_wine() { wineserver -k >/dev/null 2>&1 || true; }
trap stop_wine EXIT

step "Starting Wine in $WINEPREFIX"
# The server first, for the whole run and holding none of this script's pipes open; Wine's
# programs write to files here, since its services would hold a pipe open after they end.
log="$build/wine-start.log"
mkdir -p "$WINEPREFIX"
if ! wineserver -p </dev/null >"$log" 2>&1 || ! wineboot --init </dev/null >>"$log" 2>&1; then
  echo "Wine cannot start (wineserver or wineboot --init failed):" >&2
  cat "$log" >&2
  exit 1
fi
for probe in 'C:\windows\system32\cmd.exe' 'C:\windows\syswow64\cmd.exe'; do
  if ! wine "$probe" /c echo ready </dev/null >"$log" 2>&1 || ! grep -q ready "$log"; then
    echo "Wine cannot run $probe; 32-bit programs need wine32 (i386), 64-bit ones wine64:" >&2
    cat "$log" >&2
    exit 1
  fi
done

# --- libpng and libdeflate from Debian's source packages, fetched once -----------------------
# Through apt's own client, with a source list of this folder: the machine's stays as it is.
apt="$build/apt"
apt_ready=
apt_opts() {
  opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
  [ "$(id -u)" -eq 0 ] && opts+=(-o APT::Sandbox::User=root)
  [ -n "$apt_ready" ] && return 0
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d" "$build/src"
  : >"$apt/sources.list"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && grep -q 'debian' "$f" &&
      sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(\[[^]]*\] \)\{0,1\}\(.*debian.*\)/deb-src \1\2/p' /etc/apt/sources.list >>"$apt/sources.list"
  fi
  apt-get "${opts[@]}" -qq update
  apt_ready=1
}
# fetch_source PACKAGE: the unpacked source folder of Debian's PACKAGE under $build/src, in src.
fetch_source() {
  src=$(ls -d "$build"/src/"$1"-*/ 2>/dev/null | head -n1 || true)
  [ -n "$src" ] && return 0
  step "Fetching Debian's $1 sources"
  apt_opts
  # The newest that can be fetched: a mirror may hold the binary packages of an update only.
  local fetched= version
  for version in $(apt-cache "${opts[@]}" showsrc "$1" | sed -n 's/^Version: //p' |
                   sort -r -V -u); do
    if (cd "$build/src" && apt-get "${opts[@]}" -qq source "$1=$version" >/dev/null 2>&1)
    then
      fetched=$version
      break
    fi
  done
  [ -n "$fetched" ] || { echo "Cannot fetch Debian's $1 source package" >&2; exit 1; }
  echo "$1 $fetched"
  src=$(ls -d "$build"/src/"$1"-*/ | head -n1)
}
fetch_source libpng1.6
png_src=$src
fetch_source libdeflate
deflate_src=$src

# --- per target: libpng, libdeflate and GoogleTest once, then the project -------------------
# A CMake project built and installed into the triple's prefix once: NAME SOURCE OPTIONS...
cmake_dependency() {
  local name=$1 source=$2
  shift 2
  [ -f "$prefix/.$name-done" ] && return 0
  step "$name for $triple"
  cmake -S "$source" -B "$build/$triple/$name" "${cross[@]}" "$@" >/dev/null
  cmake --build "$build/$triple/$name" -j "$jobs" >/dev/null
  cmake --install "$build/$triple/$name" >/dev/null
  touch "$prefix/.$name-done"
}

for triple in "${triples[@]}"; do
  toolchain="$top/cmake/toolchains/$triple.cmake"
  prefix="$build/$triple/prefix"
  cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DGLYPH_WINDOWS_PREFIX="$prefix"
         -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release)
  cmake_dependency libpng "$png_src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON
  if [ ! -f "$prefix/.libdeflate-done" ]; then
    step "libdeflate for $triple"
    # Its Makefile builds in the source folder: a copy for each target.
    rm -rf "$build/$triple/libdeflate"
    cp -r "$deflate_src" "$build/$triple/libdeflate"
    make -C "$build/$triple/libdeflate" -j "$jobs" CC="$triple-gcc-posix" AR="$triple-ar" \
      libdeflatestatic.lib >/dev/null
    mkdir -p "$prefix/include" "$prefix/lib"
    cp "$build/$triple/libdeflate/libdeflate.h" "$prefix/include/"
    cp "$build/$triple/libdeflate/libdeflatestatic.lib" "$prefix/lib/libdeflate.a"
    touch "$prefix/.libdeflate-done"
  fi
  cmake_dependency googletest /usr/src/googletest -DBUILD_GMOCK=ON

  step "platform, core and glyphtool for $triple"
  glyph="$build/$triple/glyph"
  if [ ! -f "$glyph/build.ninja" ]; then
    cmake -S "$top" -B "$glyph" "${cross[@]}" -DGLYPH_GUI=OFF -DGLYPH_BENCH=OFF >/dev/null
  fi
  cmake --build "$glyph" -j "$jobs"
done

# --- the tests under Wine ---------------------------------------------------------------------
# glyphtool's command tests come from the Linux build: built there if they are not yet.
if [ ! -f "$linux/build.ninja" ]; then
  cmake -S "$top" -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGLYPH_SANITIZE=ON >/dev/null
fi
cmake --build "$linux" -j "$jobs" --target glyphtool glyphtool_tests

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=()
for triple in "${triples[@]}"; do
  glyph="$build/$triple/glyph"
  step "Tests of the $triple build under Wine"
  ctest --test-dir "$glyph" --output-on-failure -j "$jobs" || failed+=("$triple tests")

  # glyphtool.exe in the command tests' place: a starter that runs it under this Wine.
  starter="$glyph/glyphtool-under-wine"
  cat >"$starter" <<EOF
#!/bin/sh
WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all WINEDLLOVERRIDES='$WINEDLLOVERRIDES' exec wine '$glyph/tools/glyphtool/glyphtool.exe' "\$@"
EOF
  chmod +x "$starter"
  step "glyphtool's command tests on the $triple glyphtool.exe"
  GLYPHTOOL="$starter" GLYPHTOOL_ON_WINDOWS=1 "$linux/tests/glyphtool/glyphtool_tests" \
    --gtest_brief=1 || failed+=("$triple glyphtool command tests")
done

if [ ${#failed[@]} -gt 0 ]; then
  printf '\nFailed: %s\n' "${failed[@]}" >&2
  exit 1
fi
printf '\nWindows builds: all tests passed under Wine (%s)\n' "${triples[*]}"
