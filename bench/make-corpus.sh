#!/usr/bin/env bash
# Makes the benchmarks' inputs in DIR: icos/ (2,000 small .ico files, all different),
# library.icl (a 16-bit library of the first 1,200) and, when MinGW is there, pe2000.dll (a PE
# library of 2,000 icon groups, one for each). With LIBRARIES above 1, also lib1.icl up to
# lib<LIBRARIES-1>.icl: more 1,200-icon libraries, each of icons found in no other library
# (theirs in libN/).
#   bench/make-corpus.sh GLYPHTOOL DIR [LIBRARIES]
set -euo pipefail
glyphtool=$1
cd "$2"
LIBRARIES=${3:-1} python3 - <<'PY'
import struct, os
def ico(seed):
    pal = b"".join(struct.pack("<BBBB", (i * 37 + seed) & 255, (i * 91) & 255,
                               (i * 53 + seed * 7) & 255, 0) for i in range(16))
    xor = bytes((((x * 3 + y * 5 + seed) & 15) << 4) | ((x * 7 + y + seed) & 15)
                for y in range(32) for x in range(16))
    mask = bytes(((y * seed) >> 3) & 0xFF if x == 0 else 0 for y in range(32) for x in range(4))
    hdr = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 4, 0, len(xor) + len(mask), 0, 0, 0, 0)
    img = hdr + pal + xor + mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 32, 32, 16, 0, 1, 4, len(img), 22) + img
os.makedirs("icos", exist_ok=True)
for i in range(2000):
    open("icos/i%04d.ico" % i, "wb").write(ico(i))
for lib in range(1, int(os.environ["LIBRARIES"])):
    os.makedirs("lib%d" % lib, exist_ok=True)
    for i in range(1200):
        open("lib%d/i%04d.ico" % (lib, i), "wb").write(ico(lib * 1200 + i))
PY
"$glyphtool" build -o library.icl $(ls icos/*.ico | head -1200) >/dev/null
for lib in $(seq 1 $((${3:-1} - 1))); do
  "$glyphtool" build -o "lib$lib.icl" lib$lib/*.ico >/dev/null
done
if command -v i686-w64-mingw32-windres >/dev/null && command -v i686-w64-mingw32-gcc >/dev/null; then
  : > pe.rc
  for i in $(seq 0 1999); do printf '%d ICON "icos/i%04d.ico"\n' $((i + 1)) $i >> pe.rc; done
  echo 'int __stdcall DllMainCRTStartup(void* a, unsigned b, void* c) { return 1; }' > dll.c
  i686-w64-mingw32-windres pe.rc -O coff -o pe.res
  i686-w64-mingw32-gcc -shared -nostdlib -e _DllMainCRTStartup@12 -o pe2000.dll dll.c pe.res
fi
