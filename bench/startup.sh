#!/usr/bin/env bash
# Glyphary and Skimlet from exec to their window mapped, beside a minimal Qt Widgets program
# that shows one window (bench/startup/minimal_window.cpp), on a private Xvfb display; the
# programs take turns run by run, medians of RUNS, with the ratios. A second peer, a window
# with one line of text and a list (bench/startup/text_and_list_window.cpp), shows what of
# the rest is the toolkit's own first text and first item view; the last column is the ratio
# to it. Each program runs with a
# temporary HOME and XDG folders: the user's own settings and desktop files are not touched.
#   bench/startup.sh            RUNS=21 by default
set -euo pipefail
. "$(dirname "$0")/lib.sh" 21
bench_deps libx11-dev
for tool in Xvfb cc; do
  command -v "$tool" >/dev/null || { echo "startup.sh needs $tool" >&2; exit 1; }
done
bench_build glyphary skimlet
bench_work
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cc -O2 -o map_timer "$top/bench/map_timer.c" -lX11
cat > CMakeLists.txt <<CM
cmake_minimum_required(VERSION 3.16)
project(minimal_window CXX)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(minimal_window "$top/bench/startup/minimal_window.cpp")
target_link_libraries(minimal_window PRIVATE Qt6::Widgets)
add_executable(text_and_list_window "$top/bench/startup/text_and_list_window.cpp")
target_link_libraries(text_and_list_window PRIVATE Qt6::Widgets)
CM
cmake -S . -B minimal -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build minimal >/dev/null
# A display number nobody uses.
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
mkdir -p home config data cache runtime
chmod 700 runtime
export DISPLAY="$display" HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
  XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM
read -r floor text glyphary skimlet <<< "$(echo $(./map_timer "$runs" ./minimal/minimal_window \
  ./minimal/text_and_list_window "$build/builder/glyphary" "$build/extractor/skimlet"))"
printf 'minimal Qt window %7.2f ms\n' "$floor"
printf 'text and list     %7.2f ms  (x%.2f)\n' "$text" "$(bench_ratio "$text" "$floor")"
printf 'Glyphary          %7.2f ms  (x%.2f; x%.2f of text and list)\n' "$glyphary" \
  "$(bench_ratio "$glyphary" "$floor")" "$(bench_ratio "$glyphary" "$text")"
printf 'Skimlet           %7.2f ms  (x%.2f; x%.2f of text and list)\n' "$skimlet" \
  "$(bench_ratio "$skimlet" "$floor")" "$(bench_ratio "$skimlet" "$text")"
