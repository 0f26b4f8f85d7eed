#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang and runs every one at once, each on one
# core, for SECONDS (default 600). New inputs grow a working corpus in the build folder, never
# the seeds; crashes, timeouts, memory blow-ups and leaks are kept as artifacts and listed at
# the end. Move a finding into fuzz/regressions/<harness>/ with its fix.
#
#   scripts/fuzz.sh [SECONDS]        GLYPH_FUZZ_BUILD: build folder (default build-fuzz)
#                                    GLYPH_FUZZ_LOGS: logs and artifacts (default <build>/logs)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
"$top/scripts/deps.sh" clang libclang-rt-14-dev

build=${GLYPH_FUZZ_BUILD:-$top/build-fuzz}
logs=${GLYPH_FUZZ_LOGS:-$build/logs}
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGLYPH_FUZZ=ON >/dev/null
fi
cmake --build "$build" ${GLYPH_JOBS:+-j "$GLYPH_JOBS"}

harnesses=(icon_file bitmap pe_module ne_module image_decode whole_road thumbnail icon_source
  skimlet_ini file_uri)
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p "$logs"
pids=()
for h in "${harnesses[@]}"; do
  work="$build/corpus/$h"
  mkdir -p "$work" "$logs/$h"
  dirs=("$work" "$top/fuzz/corpus/$h")
  [ -d "$top/fuzz/regressions/$h" ] && dirs+=("$top/fuzz/regressions/$h")
  "$build/fuzz/${h}_fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$logs/$h/" "${dirs[@]}" \
    >"$logs/$h.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
done

printf '%-14s %14s %8s  %s\n' harness execs corpus findings
for h in "${harnesses[@]}"; do
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$h.log" | grep -o '[0-9]*$' || true)
  found=$(find "$logs/$h" -type f | wc -l)
  printf '%-14s %14s %8s  %s\n' "$h" "${execs:-?}" "$(find "$build/corpus/$h" -type f | wc -l)" \
    "$found$( [ "$found" -gt 0 ] && echo " in $logs/$h" )"
done
exit $status
