#!/usr/bin/env bash
# The Debian packages for the Windows builds: MinGW-w64 C and C++ compilers for 32- and 64-bit
# Windows, zlib for them, and Wine for both widths (32-bit Wine needs the i386 architecture).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture for 32-bit Wine"
  "${sudo[@]}" dpkg --add-architecture i386
fi
"$top/scripts/deps.sh" \
  gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix \
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix \
  libz-mingw-w64-dev wine wine64 wine32:i386 dpkg-dev
