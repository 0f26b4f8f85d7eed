#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the tree as a desktop uses it: the
# validators of the desktop entries, the AppStream metadata and the MIME packages, the
# manual pages rendered by man, glyphtool's --help against its manual page, bash
# completion, and the thumbnailer's Exec line run as a file manager runs it on real
# modules, libraries and icon files, its PNGs read by PIL.
#
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/usr
share=$prefix/share
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
pil() { /usr/bin/python3 -c "$@"; }

cmake --install "$build" --prefix "$prefix" >/dev/null

# The tree.
expected=(
  bin/glyphary bin/glyphtool
  share/applications/glyphary.desktop
  share/mime/packages/glyphary.xml
  share/metainfo/org.tallowmere.Glyphary.metainfo.xml
  share/man/man1/glyphary.1.gz share/man/man1/glyphtool.1.gz
  share/bash-completion/completions/glyphtool
  share/thumbnailers/glyphtool.thumbnailer
  share/doc/glyphary/help/glyphary.html
)
if [ -f "$source/extractor/res/skimlet.desktop" ]; then
  expected+=(bin/skimlet share/applications/skimlet.desktop share/man/man1/skimlet.1.gz
             share/metainfo/org.tallowmere.Skimlet.metainfo.xml)
fi
for f in "${expected[@]}"; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
for icon in "$share"/icons/hicolor/*/apps/*.png; do
  dir=$(basename "$(dirname "$(dirname "$icon")")")
  size=$(pil "from PIL import Image; import sys; w, h = Image.open(sys.argv[1]).size; print(f'{w}x{h}')" "$icon")
  [ "$size" = "$dir" ] || fail "$icon is $size, not $dir"
done
[ -e "$share/icons/hicolor/48x48/apps/glyphary.png" ] || fail "no 48x48 program icon"

# Validators.
for entry in "$share"/applications/*.desktop; do
  out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate $entry: $out"
  [ -z "$out" ] || fail "desktop-file-validate $entry: $out"
done
for meta in "$share"/metainfo/*.xml; do
  appstreamcli validate --no-net --explain "$meta" >"$work/as.log" 2>&1 ||
    fail "appstreamcli validate $meta: $(cat "$work/as.log")"
done
xmllint --noout "$share/mime/packages/glyphary.xml" || fail "xmllint of the MIME package"
if command -v update-mime-database >/dev/null; then
  XDG_DATA_DIRS="$share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" \
    update-mime-database "$share/mime" 2>"$work/mime.log" || fail "update-mime-database: $(cat "$work/mime.log")"
  [ -s "$work/mime.log" ] && fail "update-mime-database warned: $(cat "$work/mime.log")"
  grep -q ':application/x-glyphary-icon-library:\*\.icl' "$share/mime/globs2" ||
    fail "*.icl is not application/x-glyphary-icon-library in the compiled database"
fi

# Manual pages: rendered without a warning.
for page in "$share"/man/man1/*.1.gz; do
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man -l $page"
  [ -z "$out" ] && continue
  fail "man -l $page warned: $out"
done
# Every option and command of glyphtool --help is in its manual page, and every option the
# page lists is in --help.
glyphtool=$prefix/bin/glyphtool
help=$("$glyphtool" --help)
manual=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$share/man/man1/glyphtool.1.gz" 2>/dev/null | col -b)
for option in $(grep -oE '(^|[ ,])--?[a-z][a-z-]*' <<<"$help" | tr -d ' ,' | sort -u); do
  grep -qe "$option" <<<"$manual" || fail "glyphtool --help has $option, its manual page has not"
done
for command in $(grep -oE 'glyphtool (\[options\] )?[a-z]+' <<<"$help" | awk '{print $NF}' | sort -u); do
  grep -qE "^ +glyphtool .*\b$command\b" <<<"$manual" || fail "command $command is not in the manual's synopsis"
done
for option in $(sed -n '/^OPTIONS/,/^[A-Z]/p' <<<"$manual" | grep -oE '^ {7}--?[a-z][a-z-]*|, --?[a-z][a-z-]*' | tr -d ' ,' | sort -u); do
  grep -qe "$option" <<<"$help" || fail "the manual page has $option, glyphtool --help has not"
done

# Bash completion: valid, and it completes the commands.
bash -n "$share/bash-completion/completions/glyphtool" || fail "bash completion has a syntax error"
if [ -f /usr/share/bash-completion/bash_completion ]; then
  got=$(bash -c 'source /usr/share/bash-completion/bash_completion; source "$1"
    COMP_WORDS=(glyphtool th); COMP_CWORD=1; COMP_LINE="glyphtool th"; COMP_POINT=12
    _glyphtool; echo "${COMPREPLY[*]}"' _ "$share/bash-completion/completions/glyphtool")
  [ "$got" = thumbnail ] || fail "completion of 'glyphtool th' gave '$got'"
fi

# The thumbnailer, run as a file manager runs it: the Exec line split into words, %s, %u,
# %i and %o replaced, the program found on PATH.
thumbnailer=$share/thumbnailers/glyphtool.thumbnailer
exec_line=$(sed -n 's/^Exec=//p' "$thumbnailer")
grep -q '^MimeType=.*application/x-glyphary-icon-library;' "$thumbnailer" || fail "thumbnailer lacks .icl"
grep -q '^MimeType=.*application/x-ms-dos-executable;' "$thumbnailer" || fail "thumbnailer lacks .exe"
grep -q '^MimeType=.*image/vnd.microsoft.icon;' "$thumbnailer" || fail "thumbnailer lacks .ico"
uri() { pil "import pathlib, sys; print(pathlib.Path(sys.argv[1]).as_uri())" "$1"; }
run_thumbnailer() {  # file size out
  local words=() word
  read -ra words <<<"$exec_line"
  local argv=()
  for word in "${words[@]}"; do
    case $word in
      %s) argv+=("$2") ;;
      %u) argv+=("$(uri "$1")") ;;
      %i) argv+=("$1") ;;
      %o) argv+=("$3") ;;
      *) argv+=("$word") ;;
    esac
  done
  PATH="$prefix/bin:$PATH" "${argv[@]}"
}

mkdir -p "$work/files/with blank é"
fixtures=$source/tests/fixtures/pe
cp "$fixtures/icons32.dll" "$work/files/with blank é/icons 32.dll"
cp "$fixtures/icons64.dll" "$work/files/icons64.exe"
"$glyphtool" build -o "$work/files/library.icl" "$fixtures/icons32.dll" "$fixtures/icons64.dll" >/dev/null
"$glyphtool" export "$fixtures/icons64.dll" 1 "$work/files/main.ico" >/dev/null
for file in "$work/files/with blank é/icons 32.dll" "$work/files/icons64.exe" \
            "$work/files/library.icl" "$work/files/main.ico"; do
  for size in 32 128 256; do
    out=$work/thumb.png
    rm -f "$out"
    if ! run_thumbnailer "$file" "$size" "$out" 2>"$work/thumb.log"; then
      fail "thumbnailer on $(basename "$file") at $size: $(cat "$work/thumb.log")"
      continue
    fi
    got=$(pil "from PIL import Image; import sys
im = Image.open(sys.argv[1]); im.load()
print(im.format, im.size[0], im.size[1], im.convert('RGBA').getextrema()[3][1] > 0)" "$out") ||
      fail "PIL cannot read the thumbnail of $(basename "$file") at $size"
    [ "$got" = "PNG $size $size True" ] || fail "thumbnail of $(basename "$file") at $size: $got"
  done
done
# A file with no icon, a damaged one and a remote URI fail and leave no thumbnail.
head -c 700 "$fixtures/icons32.dll" >"$work/files/cut.dll"
for file in "$fixtures/noicons.dll" "$work/files/cut.dll"; do
  rm -f "$work/none.png"
  run_thumbnailer "$file" 128 "$work/none.png" 2>/dev/null && fail "thumbnailer succeeded on $(basename "$file")"
  [ -e "$work/none.png" ] && fail "thumbnailer left a file for $(basename "$file")"
done
"$glyphtool" thumbnail sftp://host/x.dll "$work/none.png" 2>/dev/null && fail "thumbnailer took a remote URI"

[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "installed tree checked: ${#expected[@]} files, thumbnails of 4 files at 3 sizes"
