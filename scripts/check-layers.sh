#!/usr/bin/env bash
# Checks that no #include "folder/..." in src/ runs against the folder order of src/LAYERS: a
# file may include its own folder and the folders listed before it. Each folder's README says
# so in its "Layer:" line, which must match the order there.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A rank
folders=()
n=0
while read -r first _; do
  case "$first" in
    '' | '#'*) ;;
    *) rank[$first]=$n; folders+=("$first"); n=$((n + 1)) ;;
  esac
done <src/LAYERS

bad=0
below=""
for i in "${!folders[@]}"; do
  f=${folders[$i]}
  may=${below:-no other folder}
  want="Layer: $((i + 1)) of $n in \`src/LAYERS\`; its files may include $may. \`scripts/check-layers.sh\` checks it."
  if ! grep -qxF "$want" "src/$f/README.md" 2>/dev/null; then
    echo "check-layers: src/$f/README.md lacks the line: $want" >&2
    bad=1
  fi
  below="${below:+$below, }\`$f\`"
done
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
