#!/usr/bin/env bash
# cmake --install into a fresh prefix: the two programs, the icon in every size, the menu entry,
# the MIME types, the AppStream entry, the man pages and the copyright; the entry's command line
# starts the installed viewer (asked for its version here, which needs no display).
# Usage: install_test.sh BUILD_DIR
set -u
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail=0
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
for f in bin/orvanta-viewer bin/ovturn share/applications/orvanta-viewer.desktop \
         share/man/man1/orvanta-viewer.1 share/man/man1/ovturn.1 share/mime/packages/orvanta-viewer.xml \
         share/metainfo/io.github.orvanta.OrvantaViewer.metainfo.xml share/doc/orvanta-viewer/copyright; do
  [ -s "$prefix/$f" ] || { echo "FAIL: $f is missing"; fail=1; }
done
for size in 16 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/orvanta-viewer.png"
  # The PNG header's width and height (bytes 17-24, big-endian).
  read -r -a b <<<"$(od -An -tu1 -j16 -N8 "$icon" 2>/dev/null)"
  w=$(( (${b[0]:-0} << 24) | (${b[1]:-0} << 16) | (${b[2]:-0} << 8) | ${b[3]:-0} ))
  h=$(( (${b[4]:-0} << 24) | (${b[5]:-0} << 16) | (${b[6]:-0} << 8) | ${b[7]:-0} ))
  if [ "$w" != "$size" ] || [ "$h" != "$size" ]; then
    echo "FAIL: $icon is not ${size}x${size}"
    fail=1
  fi
done
desktop="$prefix/share/applications/orvanta-viewer.desktop"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || fail=1; fi
grep -q '^Icon=orvanta-viewer$' "$desktop" || { echo "FAIL: the entry's icon"; fail=1; }
# The file the desktop passes (%f) is left out.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
exec_line=${exec_line//%[fFuU]/}
out=$(env -u DISPLAY PATH="$prefix/bin:$PATH" $exec_line --version 2>&1)
[[ $out == "orvanta-viewer "* ]] || { echo "FAIL: '$exec_line --version' said: $out"; fail=1; }
if command -v man >/dev/null; then
  MANPAGER=cat man -l "$prefix/share/man/man1/ovturn.1" 2>&1 | grep -q "rewrite" || { echo "FAIL: ovturn.1"; fail=1; }
fi
exit $fail
