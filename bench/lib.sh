# Sourced by the bench scripts: where things are, how many runs, and a Release build.
#   . "$(dirname "$0")/lib.sh" DEFAULT_RUNS
# Sets top (the source tree), runs (RUNS, else DEFAULT_RUNS), build (build-rel/) and
# glyphtool (its path in that build).
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${RUNS:-$1}
build="$top/build-rel"
glyphtool="$build/tools/glyphtool/glyphtool"

# Packages a script needs besides the project's own, installed when missing.
bench_deps() {
  "$top/scripts/deps.sh" "$@"
}

# Configures build-rel/ once, then builds the targets named.
bench_build() {
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGLYPH_TESTS=OFF >/dev/null
  fi
  cmake --build "$build" --target "$@" ${GLYPH_JOBS:+-j "$GLYPH_JOBS"} >/dev/null
}

# A temporary folder, removed on exit, made the current one: sets work.
bench_work() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cd "$work"
}

# The process timer (timed.c) as ./timed in the current folder.
bench_timer() {
  cc -O2 -o timed "$top/bench/timed.c"
}

# The inputs of make-corpus.sh in the current folder; LIBRARIES as there.
bench_corpus() {
  "$top/bench/make-corpus.sh" "$glyphtool" "$PWD" "$@"
}

# The quotient of two timings, for printf's %.2f.
bench_ratio() {
  echo "$1 / $2" | bc -l
}
