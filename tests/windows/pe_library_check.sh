#!/usr/bin/env bash
# Windows reads the 32-bit icon libraries glyphtool writes: a small program built with
# MinGW-w64 and run under Wine loads each library with LoadLibraryExW as a data file, finds
# every icon group and image, and extracts every icon with ExtractIconExW; each image's bytes
# are the ones glyphtool exports.
#
#   pe_library_check.sh GLYPHTOOL FIXTURES WORKDIR
#
# Exits 77 (skipped) with the reason when Wine or the compiler is missing or Wine cannot
# start. A WINEPREFIX from the caller is used as it is; otherwise WORKDIR holds its own.
set -euo pipefail
glyphtool=$1
fixtures=$2
work=$3
skip() { echo "skipped: $*"; exit 77; }

command -v wine >/dev/null || skip "Wine is not installed (scripts/test-windows.sh installs it)"
cc=$(command -v i686-w64-mingw32-gcc) || skip "i686-w64-mingw32-gcc is not installed"

mkdir -p "$work"
work=$(cd "$work" && pwd)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
own_prefix=
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX="$work/wine"
  own_prefix=1
fi
stop_wine() { [ -n "$own_prefix" ] && wineserver -k >/dev/null 2>&1 || true; }
trap stop_wine EXIT
if ! wineboot --init </dev/null >"$work/wine-start.log" 2>&1; then
  cat "$work/wine-start.log"
  skip "Wine cannot start in $WINEPREFIX"
fi

exe="$work/pe_library_check.exe"
"$cc" -municode -O1 -Wall -Wextra -o "$exe" "$(dirname "$0")/pe_library_check.c" -lshell32 -lgdi32

# Libraries of one, a few and many icons, from a module with images of several depths.
dll="$fixtures/pe/icons32.dll"
many=()
for _ in $(seq 60); do many+=("$dll"); done
status=0
for name in one few many; do
  case $name in
    one) inputs=("$dll") ;;
    few) inputs=("$dll" "$dll") ;;
    many) inputs=("${many[@]}") ;;
  esac
  lib="$work/$name.icl"
  rm -f "$lib"
  "$glyphtool" build --format pe -o "$lib" "${inputs[@]}" >/dev/null
  count=$("$glyphtool" list "$lib" | wc -l)
  out="$work/$name-images" exported="$work/$name-exported"
  rm -rf "$out" "$exported"
  mkdir -p "$out" "$exported"
  "$glyphtool" export --all -o "$exported" "$lib" >/dev/null

  result=$(wine "$exe" "Z:${lib//\//\\}" "Z:${out//\//\\}" </dev/null 2>"$work/$name.err" | tr -d '\r') || {
    echo "$name: the Windows program failed: $(cat "$work/$name.err")"
    status=1
    continue
  }
  want="groups $count images $count shell $count extracted $count"
  if [ "$result" != "$want" ]; then
    echo "$name: Windows found \"$result\", want \"$want\""
    status=1
    continue
  fi
  # Each image resource as Windows loads it is the image of the record glyphtool exports.
  for k in $(seq "$count"); do
    if ! tail -c +23 "$exported/$name.icl-$k.ico" | cmp -s - "$out/$k.bin"; then
      echo "$name: image $k differs from the record's"
      status=1
    fi
  done
  echo "$name: $result"
done
exit $status
