#!/usr/bin/env bash
# The command lines of orvanta-viewer and ovturn: --help, -h and --version print and succeed
# without a display; a wrong option says how to get the help and exits 2.
# Usage: command_line_test.sh VIEWER OVTURN [OVGEN]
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
# --screenshot only reads: a damaged turn folder is left as it was, file for file, and a report
# that does not load fails with the reason. A turn file alone brings its base folder.
if [ -n "${3:-}" ]; then
  ovgen=$3
  "$ovgen" demo "$tmp/demo" >/dev/null
  turns=$tmp/demo/Turns
  printf '0|0|0|3|NOSUCH|0|0|0|0|0|x|0|0\r\n' >>"$turns/OV001D3105P03B.OVT"
  before=$(ls -la --time-style=full-iso "$turns")
  check "viewer --screenshot of a damaged turn" 0 "could not be read" env QT_QPA_PLATFORM=offscreen HOME="$tmp" XDG_STATE_HOME="$tmp/state" "$viewer" "$tmp/demo" OV001D3105P03A.OVT --screenshot "$tmp/shot.png"
  # A turn file alone, as a file manager passes it: an orders file opens the report beside it,
  # with the folder above Turns/ as the base folder (the damaged orders are read again).
  check "viewer --screenshot of an orders file alone" 0 "could not be read" env QT_QPA_PLATFORM=offscreen HOME="$tmp" XDG_STATE_HOME="$tmp/state" "$viewer" "$turns/OV001D3105P03B.OVT" --screenshot "$tmp/shot3.png"
  after=$(ls -la --time-style=full-iso "$turns")
  if [ "$before" != "$after" ]; then
    echo "FAIL: --screenshot changed the turns folder:"
    diff <(echo "$before") <(echo "$after")
    fail=1
  fi
  head -c 100 "$turns/OV001D3104P03A.OVT" >"$turns/OV001D3106P03A.OVT"
  check "viewer --screenshot of a report that does not load" 1 "Improperly Terminated" env QT_QPA_PLATFORM=offscreen HOME="$tmp" XDG_STATE_HOME="$tmp/state" "$viewer" "$tmp/demo" OV001D3106P03A.OVT --screenshot "$tmp/shot2.png"
fi
exit $fail
