#!/usr/bin/env bash
# Builds, makes the large turn (and for the map, ten times the large turn) and runs the
# benchmarks (load, orders, window models, map); then the peak memory of `ovturn summary` on the
# large turn. Usage: bench/run.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
bash scripts/build.sh "$dir"
data="$dir/bench-data"
if ! ls "$data"/Turns/OV009D*P01A.OVT >/dev/null 2>&1; then
  mkdir -p "$data"
  "$dir/tools/gen/ovgen" large "$data"
fi
turn=$(ls "$data"/Turns/OV009D*P01A.OVT | head -n 1)
echo "large turn: $turn ($(wc -l < "$turn") lines)"
OV_LARGE_TURN="$turn" "$dir/bench/load_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
"$dir/bench/orders_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
OV_LARGE_TURN="$turn" "$dir/bench/models_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
OV_LARGE_TURN="$turn" "$dir/bench/check_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
OV_LARGE_TURN="$turn" "$dir/bench/changes_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
demo="$dir/bench-data/demo"
if ! ls "$demo"/Turns/OV001D*A.OVT >/dev/null 2>&1; then
  mkdir -p "$demo"
  "$dir/tools/gen/ovgen" demo "$demo"
fi
if [ -x "$dir/bench/map_bench" ]; then
  # Ten times the large turn (200,000 systems, 50,000 units) for the paint of a crowded map.
  huge="$dir/bench-data-huge"
  if ! ls "$huge"/Turns/OV009D*P01A.OVT >/dev/null 2>&1; then
    mkdir -p "$huge"
    "$dir/tools/gen/ovgen" large "$huge" --scale 10 >/dev/null
  fi
  OV_LARGE_TURN="$turn" OV_DEMO_TURN="$(ls "$demo"/Turns/OV001D*P03A.OVT | tail -n 1)" \
    OV_HUGE_TURN="$(ls "$huge"/Turns/OV009D*P01A.OVT | head -n 1)" \
    "$dir/bench/map_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
fi
if [ -x "$dir/bench/grid_bench" ]; then
  OV_LARGE_TURN="$turn" "$dir/bench/grid_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
fi
if [ -x "$dir/bench/messages_bench" ]; then
  OV_LARGE_TURN="$turn" "$dir/bench/messages_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
fi
if [ -x "$dir/bench/step_bench" ]; then
  OV_LARGE_TURN="$turn" "$dir/bench/step_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
fi
/usr/bin/time -v "$dir/tools/ovturn/ovturn" summary "$turn" 2>&1 >/dev/null | grep -E 'Maximum resident|Elapsed'
if [ -x "$dir/src/shell/orvanta-viewer" ]; then
  # The viewer with the large turn open and painted once (offscreen, logs in a folder of its own).
  echo "orvanta-viewer with the large turn:"
  QT_QPA_PLATFORM=offscreen XDG_STATE_HOME="$dir/bench-data/state" /usr/bin/time -v "$dir/src/shell/orvanta-viewer" \
    "$dir/bench-data" "$turn" --screenshot "$dir/bench-data/large.png" 2>&1 >/dev/null | grep -E 'Maximum resident|Elapsed'
fi
