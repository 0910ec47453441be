#!/usr/bin/env bash
# Checks that the C++ lines changed since BASE follow .clang-format (git clang-format on the
# changed lines only, so that files and lines nobody touched never fail the check).
# Usage: scripts/check-format.sh [BASE]   BASE: a commit; default OV_FORMAT_BASE, else the
# merge base with main, else HEAD (the uncommitted changes only).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v git-clang-format >/dev/null || ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "check-format: git clang-format or the git repository is missing; skipped"
  exit 0
fi
base=${1:-${OV_FORMAT_BASE:-}}
if [ -z "$base" ]; then
  base=$(git merge-base HEAD main 2>/dev/null || git rev-parse HEAD)
fi
# Committed and uncommitted changes since base.
out=$(git clang-format --quiet --diff --extensions cpp,h,hpp,cc "$base" -- 2>&1 || true)
if [ -z "$out" ] || [ "$out" = "no modified files to format" ] || [[ "$out" == "clang-format did not modify any files" ]]; then
  echo "check-format: the changed lines follow .clang-format"
  exit 0
fi
echo "$out"
echo "check-format: the lines above do not follow .clang-format; run: git clang-format $base" >&2
exit 1
