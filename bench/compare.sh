#!/usr/bin/env bash
# Runs the benchmarks of two builds alternately, round after round, on the same turns, and prints
# each benchmark's CPU-time median for both builds and their ratio, the viewers' peak memory, and
# the figures the viewer aims at. Usage: bench/compare.sh BEFORE_BUILD AFTER_BUILD [ROUNDS]
# Both builds must be built already (the benchmarks in BUILD/bench, the viewer in
# BUILD/src/shell). The turns are made with AFTER's ovgen: the large turn, the demo game and,
# when ovgen knows --scale, the large turn ten times over.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  echo "usage: bench/compare.sh BEFORE_BUILD AFTER_BUILD [ROUNDS]" >&2
  exit 2
fi
before=$(cd "$1" && pwd); after=$(cd "$2" && pwd); rounds=${3:-3}
gen="$after/tools/gen/ovgen"
data="$after/bench-data"; demo="$data/demo"; huge="$after/bench-data-huge"
if ! ls "$data"/Turns/OV009D*P01A.OVT >/dev/null 2>&1; then mkdir -p "$data"; "$gen" large "$data" >/dev/null; fi
if ! ls "$demo"/Turns/OV001D*A.OVT >/dev/null 2>&1; then mkdir -p "$demo"; "$gen" demo "$demo" >/dev/null; fi
if ! ls "$huge"/Turns/OV009D*P01A.OVT >/dev/null 2>&1; then
  mkdir -p "$huge"
  "$gen" large "$huge" --scale 10 >/dev/null 2>&1 || rm -rf "$huge"
fi
export OV_LARGE_TURN; OV_LARGE_TURN=$(ls "$data"/Turns/OV009D*P01A.OVT | head -n 1)
export OV_DEMO_TURN; OV_DEMO_TURN=$(ls "$demo"/Turns/OV001D*P03A.OVT | tail -n 1)
if [ -d "$huge" ]; then export OV_HUGE_TURN; OV_HUGE_TURN=$(ls "$huge"/Turns/OV009D*P01A.OVT | head -n 1); fi
export QT_QPA_PLATFORM=offscreen
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# One run of every benchmark program of a build (JSON per program), and the viewer's peak memory
# with the large (and the huge) turn open and painted once.
run_build() {  # NAME BUILD ROUND
  local name=$1 build=$2 round=$3 b
  for b in "$after"/bench/*_bench; do
    b=$(basename "$b")
    [ -x "$build/bench/$b" ] || continue
    "$build/bench/$b" --benchmark_format=json --benchmark_out_format=json \
      --benchmark_out="$out/$name.$round.$b.json" >/dev/null 2>&1 || echo "($name: $b failed)" >&2
  done
  local turn
  for turn in large huge; do
    local file=$OV_LARGE_TURN base=$data
    if [ "$turn" = huge ]; then [ -n "${OV_HUGE_TURN:-}" ] || continue; file=$OV_HUGE_TURN; base=$huge; fi
    XDG_STATE_HOME="$out/state-$name" /usr/bin/time -f '%M' -o "$out/$name.$round.rss-$turn" \
      "$build/src/shell/orvanta-viewer" "$base" "$file" --screenshot "$out/$name-$turn.png" >/dev/null 2>&1 || true
  done
}

for round in $(seq 1 "$rounds"); do
  echo "round $round of $rounds ..." >&2
  run_build before "$before" "$round"
  run_build after "$after" "$round"
done
python3 "$(dirname "$0")/compare.py" "$out" "$rounds"
