#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing. Packages
# named as arguments are installed too (scripts/fuzz.sh adds its compiler this way).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
  libpng-dev libgtest-dev libgmock-dev libbenchmark-dev
  # peers and fixture makers for the tests
  icoutils imagemagick python3 python3-pil poppler-utils
  # the printed heading asks for Arial; Liberation Sans stands in with the same metrics
  fonts-liberation
  gcc-mingw-w64-i686 gcc-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  xvfb xauth
  # installing: the desktop's validators, manual pages, the Debian package and its checks
  desktop-file-utils appstream libxml2-utils shared-mime-info man-db bash-completion
  dpkg-dev lintian fakeroot
  # 32-bit icon libraries: Python's PE reader checks their checksum
  python3-pefile
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
