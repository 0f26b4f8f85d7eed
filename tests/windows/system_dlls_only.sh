#!/bin/sh
# Fails when the Windows program imports a DLL that Windows does not ship (the compilers'
# runtimes, libpng, zlib): it would not start where those are missing.
objdump=$1
exe=$2
dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p') || exit 1
[ -n "$dlls" ] || { echo "no imports read from $exe" >&2; exit 1; }
status=0
for dll in $dlls; do
  case $(echo "$dll" | tr 'A-Z' 'a-z') in
    kernel32.dll | msvcrt.dll | shell32.dll | user32.dll | advapi32.dll) ;;
    *) echo "$exe imports $dll, which Windows does not have" >&2; status=1 ;;
  esac
done
echo "$exe imports: $(echo $dlls)"
exit $status
