#!/usr/bin/env bash
# Checks that no #include "folder/..." in src/ runs against the folder order of src/LAYERS: a
# file may include its own folder and the folders listed before it.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A rank
n=0
while read -r first _; do
  case "$first" in
    '' | '#'*) ;;
    *) rank[$first]=$n; n=$((n + 1)) ;;
  esac
done <src/LAYERS

bad=0
while IFS=: read -r file _ text; do
  from=${file#src/}
  from=${from%%/*}
  header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*/\1/' <<<"$text")
  to=${header%%/*}
  [ -n "${rank[$to]+x}" ] || continue        # not a folder of src/ (tools, generated headers)
  if [ -z "${rank[$from]+x}" ]; then
    echo "check-layers: $file: its folder $from is not in src/LAYERS" >&2
    bad=1
    continue
  fi
  if [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
    echo "check-layers: $file includes $header: $to lies above $from in src/LAYERS" >&2
    bad=1
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z]+/' src --include='*.h' --include='*.cpp')

if [ "$bad" -ne 0 ]; then exit 1; fi
echo "check-layers: every include follows src/LAYERS"
