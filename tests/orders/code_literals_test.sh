#!/usr/bin/env bash
# Fails when an order code is spelled as a string literal ("XFER") in the program's sources
# outside the table of codes and the orders file reader and writer: everything else names a
# code by OrderCode and asks the table. Comments may quote codes.
# Usage: code_literals_test.sh SOURCE_ROOT
set -euo pipefail
root=${1:?source root}
codes='NAME|BLDFC|SALFC|BLDUN|TRCOL|TRSOL|XFER|LINK|SNOTE|TRADE|SWAIT|MOVE|JUMP|LOAD|UNLD|BLDMD|PSTUR|PROBE|SDEST|UNOTE|UWAIT|PRVTR|RPTTO|TRAIN|MISSN|LNOTE|LWAIT|CHNG|DESCR|MESAG|PEACE|REPLY|BREAK|GIFT|PNOTE|TECH'
allowed='^src/orders/(OrderCode\.h|OrderCodes\.cpp|OrdersReader\.cpp|OrdersFile\.cpp):'
# A literal code on a line, after the line's "//" comment is cut off.
scan() {
  perl -ne 'BEGIN { $re = qr/"(?:'"$codes"')"/ } my $l = $_; $l =~ s{//.*}{}; print "$ARGV:$.: $_" if $l =~ $re; close ARGV if eof' "$@"
}
# The pattern itself must find a literal, or the check would pass on anything.
probe=$(mktemp)
trap 'rm -f "$probe"' EXIT
printf 'r.Code = "XFER";\n// a "MOVE" in a comment\n' > "$probe"
if [ "$(scan "$probe" | wc -l)" != 1 ]; then
  echo "code_literals_test: the scan does not find a literal code" >&2
  exit 2
fi
cd "$root"
found=$(find src tools -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z | xargs -0 bash -c "$(declare -f scan); codes='$codes'; scan \"\$@\"" _ |
  grep -Ev "$allowed" || true)
if [ -n "$found" ]; then
  echo "Order codes spelled as string literals outside the table of codes (use OrderCode and CodeText):"
  echo "$found"
  exit 1
fi
echo "code_literals_test: no order code literals outside the table and the orders file reader and writer"
