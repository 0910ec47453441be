#!/usr/bin/env bash
# Checks that no #include "folder/..." in src/ runs against the folder order of src/LAYERS: a
# file may include its own folder and the folders listed before it. Includes listed there as
# pending are let through until they go; a pending line that matches nothing fails too.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A rank
declare -A pending
n=0
while read -r first second third; do
  case "$first" in
    '' | '#'*) ;;
    pending) pending["$second $third"]=1 ;;
    *) rank[$first]=$n; n=$((n + 1)) ;;
  esac
done <src/LAYERS

bad=0
declare -A seen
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
    if [ -n "${pending["$file $header"]+x}" ]; then
      seen["$file $header"]=1
    else
      echo "check-layers: $file includes $header: $to lies above $from in src/LAYERS" >&2
      bad=1
    fi
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z]+/' src --include='*.h' --include='*.cpp')

for p in "${!pending[@]}"; do
  if [ -z "${seen[$p]+x}" ]; then
    echo "check-layers: src/LAYERS lists \"pending $p\", which no longer runs back up; remove the line" >&2
    bad=1
  fi
done
if [ "$bad" -ne 0 ]; then exit 1; fi
echo "check-layers: every include follows src/LAYERS (${#pending[@]} pending)"
