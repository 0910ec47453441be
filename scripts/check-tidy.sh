#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) on every C++ source file of the project that BUILD_DIR compiles
# (its compile_commands.json), in parallel; fails on any finding.
# Usage: scripts/check-tidy.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
if [ ! -f "$dir/compile_commands.json" ]; then
  echo "check-tidy: $dir/compile_commands.json is missing; build first" >&2
  exit 1
fi
# The project's own sources only: generated files (moc, resources) live below the build folder.
root=$(pwd)
# The compile commands are GCC's: clang-tidy is told to pass over options only GCC knows.
run-clang-tidy -quiet -p "$dir" -j "${OV_JOBS:-$(nproc)}" -extra-arg=-Wno-unknown-warning-option \
  "^$root/(src|tools|tests|bench)/.*\.cpp$" >"$dir/clang-tidy.log" 2>&1 || status=$?
if [ "${status:-0}" -ne 0 ] || grep -qE '(warning|error): ' "$dir/clang-tidy.log"; then
  grep -E -A3 '(warning|error): ' "$dir/clang-tidy.log" | sed 's/\x1b\[[0-9;]*m//g' >&2 || tail -n 30 "$dir/clang-tidy.log" >&2
  echo "check-tidy: clang-tidy found the problems above" >&2
  exit 1
fi
echo "check-tidy: $(grep -c '"file"' "$dir/compile_commands.json") compiled files, no findings"
