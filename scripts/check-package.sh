#!/usr/bin/env bash
# Makes the Debian package in BUILD_DIR (`cmake --build BUILD_DIR --target package`) and checks
# what it installs: lintian finds no error and no warning; the AppStream entry validates (offline)
# with the menu entry and icon beside it; desktop-file-validate passes the menu entry; mandoc has
# nothing to say about the man pages; the installed viewer starts; and a file manager's lookup of
# the MIME types (GLib's, through gio) gives turn reports, orders files and other .OVT files
# their types, in any case.
# Usage: scripts/check-package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
fail=0
failed() { echo "check-package: $*" >&2; fail=1; }

if ! cmake --build "$dir" --target package -j "${OV_JOBS:-$(nproc)}" >"$dir/package.log" 2>&1; then
  tail -n 30 "$dir/package.log" >&2
  echo "check-package: cmake --build $dir --target package failed" >&2
  exit 1
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$dir/CMakeCache.txt")
deb="$dir/orvanta-viewer_${version}-1_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "check-package: $deb was not made" >&2; exit 1; }

# lintian as root says so on stderr; that is no finding.
lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2) ||
  failed "lintian found errors or warnings in $deb"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root="$tmp/root"
dpkg-deb -x "$deb" "$root"
share="$root/usr/share"
for f in usr/games/orvanta-viewer usr/games/ovturn usr/share/applications/orvanta-viewer.desktop \
         usr/share/mime/packages/orvanta-viewer.xml usr/share/man/man1/orvanta-viewer.1.gz \
         usr/share/man/man1/ovturn.1.gz usr/share/doc/orvanta-viewer/copyright \
         usr/share/doc/orvanta-viewer/changelog.Debian.gz usr/share/icons/hicolor/256x256/apps/orvanta-viewer.png; do
  [ -s "$root/$f" ] || failed "the package has no $f"
done
metainfo=("$share"/metainfo/*.metainfo.xml)
[ -s "${metainfo[0]}" ] || failed "the package has no metainfo file"

appstreamcli validate --no-net "${metainfo[@]}" || failed "appstreamcli validate"
appstreamcli validate-tree --no-net "$root" || failed "appstreamcli validate-tree"
desktop-file-validate "$share/applications/orvanta-viewer.desktop" || failed "desktop-file-validate"
for page in "$share"/man/man1/*.1.gz; do
  lint=$(zcat "$page" | mandoc -T lint 2>&1) || true
  [ -z "$lint" ] || failed "mandoc -T lint ${page##*/}: $lint"
done
out=$(env -u DISPLAY "$root/usr/games/orvanta-viewer" --version 2>&1) || true
[[ $out == "orvanta-viewer $version" ]] || failed "the packaged viewer's --version said: $out"

# The MIME types and the menu entry as a desktop finds them once the package is in: the database
# and the menu entries' cache made from the package's files alone (as dpkg's triggers do), each
# file looked up the way GLib's file managers do, and the viewer the default for each type.
update-mime-database "$share/mime" >/dev/null 2>&1 || failed "update-mime-database refused the XML"
update-desktop-database "$share/applications" || failed "update-desktop-database"
desk=(env PATH="$root/usr/games:$PATH" XDG_DATA_DIRS="$share:/usr/share" XDG_DATA_HOME="$tmp/none"
  XDG_CONFIG_HOME="$tmp/none" XDG_CONFIG_DIRS="$tmp/none")
mkdir -p "$tmp/files"
while read -r name want; do
  printf 'x\r\n' >"$tmp/files/$name"
  got=$("${desk[@]}" gio info -a standard::content-type "$tmp/files/$name" | sed -n 's/.*standard::content-type: //p')
  [ "$got" = "$want" ] || failed "$name has the type '$got', not $want"
done <<'CASES'
OV001D3105P03A.OVT application/x-orvanta-turn-report
OV001D3105P03B.OVT application/x-orvanta-orders
ov012d310p07a.ovt application/x-orvanta-turn-report
OV3105x03B.OVT application/x-orvanta-orders
turn.OVT application/x-orvanta-turn-file
OV001D3105P03A.OVT.original text/plain
CASES
# The menu entry and the AppStream entry name the MIME types the XML defines, and no other.
types=$(grep -o 'mime-type type="[^"]*"' "$share/mime/packages/orvanta-viewer.xml" | cut -d'"' -f2 | sort)
desktop=$(sed -n 's/^MimeType=//p' "$share/applications/orvanta-viewer.desktop" | tr ';' '\n' | sed '/^$/d' | sort)
media=$(grep -o '<mediatype>[^<]*' "${metainfo[0]}" | cut -d'>' -f2 | sort)
[ "$types" = "$desktop" ] || failed "the menu entry's MimeType is not the XML's types"
[ "$types" = "$media" ] || failed "the metainfo's mediatypes are not the XML's types"
grep -q '^Exec=orvanta-viewer %f$' "$share/applications/orvanta-viewer.desktop" || failed "the menu entry's Exec"
for type in $types; do
  default=$("${desk[@]}" gio mime "$type" 2>/dev/null | sed -n 1p)
  [[ $default == *": orvanta-viewer.desktop" ]] || failed "$type opens with another program: $default"
done

if [ "$fail" -ne 0 ]; then exit 1; fi
echo "check-package: $deb: lintian, AppStream, menu entry, man pages and MIME types pass"
