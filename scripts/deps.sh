#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing. Packages
# named as arguments are installed too (scripts/fuzz.sh adds its compiler this way).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
  libpng-dev libdeflate-dev libgtest-dev libgmock-dev libbenchmark-dev
  # the desktop's event sounds
  libcanberra-dev
  # peers and fixture makers for the tests
  icoutils imagemagick python3 python3-pil poppler-utils
  # the printed heading asks for Arial; Liberation Sans stands in with the same metrics
  fonts-liberation
  gcc-mingw-w64-i686 gcc-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  xvfb xauth x11-utils
  # a locale besides C, for the collation tests
  locales
  # installing: the desktop's validators, manual pages, the Debian package and its checks
  desktop-file-utils appstream libxml2-utils shared-mime-info man-db bash-completion
  dpkg-dev lintian fakeroot
  # 32-bit icon libraries: Python's PE reader checks their checksum
  python3-pefile
  "$@"
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null; then sudo "$@"
  else echo "Need root or sudo for: $*" >&2; return 1
  fi
}

# The collation tests compare against en_US.UTF-8: generate it where it is missing.
ensure_locale() {
  locale -a 2>/dev/null | grep -qix 'en_US.utf-\?8' && return 0
  command -v locale-gen >/dev/null || return 0
  grep -q '^en_US.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
    echo 'en_US.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null || return 0
  as_root locale-gen >/dev/null || true
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  ensure_locale
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_locale
