#!/usr/bin/env bash
# The command lines of orvanta-viewer and ovturn: --help, -h and --version print and succeed
# without a display; a wrong option says how to get the help and exits 2.
# Usage: command_line_test.sh VIEWER OVTURN
set -u
viewer=$1 ovturn=$2
fail=0
check() {  # check WHAT EXPECTED_RC PATTERN COMMAND...
  local what=$1 want=$2 pattern=$3
  shift 3
  local out rc
  out=$("$@" 2>&1)
  rc=$?
  if [ "$rc" != "$want" ] || ! grep -q -- "$pattern" <<<"$out"; then
    echo "FAIL: $what: exit $rc (want $want), output:"
    echo "$out"
    fail=1
  fi
}
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
for flag in --help -h; do
  check "viewer $flag" 0 "--screenshot <FILE>" "${nodisplay[@]}" "$viewer" "$flag"
  check "viewer $flag explains the base folder" 0 "BASE_FOLDER holds Turns/" "${nodisplay[@]}" "$viewer" "$flag"
  check "viewer $flag names the log folder" 0 "XDG_STATE_HOME" "${nodisplay[@]}" "$viewer" "$flag"
  check "ovturn $flag" 0 "show unit FILE UID --json" "${nodisplay[@]}" "$ovturn" "$flag"
done
check "viewer --version" 0 "^orvanta-viewer [0-9]*\.[0-9]*\.[0-9]*$" "${nodisplay[@]}" "$viewer" --version
check "ovturn --version" 0 "^ovturn [0-9]*\.[0-9]*\.[0-9]*$" "${nodisplay[@]}" "$ovturn" --version
# A Qt option before --help is no help request of its own ("-reverse" holds a "v").
check "viewer -reverse --help" 0 "Usage: orvanta-viewer" "${nodisplay[@]}" "$viewer" -reverse --help
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
check "viewer --bogus" 2 "Try 'orvanta-viewer --help'" env QT_QPA_PLATFORM=offscreen HOME="$tmp" XDG_STATE_HOME="$tmp/state" "$viewer" --bogus
check "viewer --size wrong" 2 "--size takes" env QT_QPA_PLATFORM=offscreen HOME="$tmp" XDG_STATE_HOME="$tmp/state" "$viewer" "$tmp" --size 12 --screenshot "$tmp/x.png"
check "viewer three folders" 2 "Too many arguments" env QT_QPA_PLATFORM=offscreen HOME="$tmp" XDG_STATE_HOME="$tmp/state" "$viewer" a b c
exit $fail
