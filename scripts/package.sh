#!/usr/bin/env bash
# Builds the Debian package of this tree (glyphary_<version>-<revision>_<arch>.deb) in
# build-deb/ with Debian's hardening flags, shows its control data and contents, and checks
# it with lintian, which must report no error. Install it with:
#   sudo apt install ./build-deb/glyphary_*.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
build=${GLYPH_DEB_BUILD:-$top/build-deb}

eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPH_TESTS=OFF \
    -DGLYPH_BENCH=OFF >/dev/null
fi
cmake --build "$build" ${GLYPH_JOBS:+-j "$GLYPH_JOBS"}
rm -f "$build"/glyphary_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/glyphary_*.deb)

dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "$deb"
