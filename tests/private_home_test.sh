#!/usr/bin/env bash
# A benchmark's start-up (the window, the settings, the .icl type's registration) writes
# nothing under the home it was started with: the program gives itself a home of its own.
#   private_home_test.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config" "$home/.local/share"
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME HOME="$home" \
  QT_QPA_PLATFORM=offscreen "$@" >"$home/.out" 2>&1 || { cat "$home/.out"; exit 1; }
# The shared font cache may be filled; settings and desktop files may not.
new=$(find "$home/.config" "$home/.local" -mindepth 1 ! -path "$home/.local/share")
if [ -n "$new" ]; then
  echo "written under the user's folders:"
  echo "$new"
  exit 1
fi
