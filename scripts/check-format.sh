#!/usr/bin/env bash
# Checks that every C++ file of the repository follows .clang-format (clang-format --dry-run).
# To format them: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null || ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "check-format: clang-format or the git repository is missing; skipped"
  exit 0
fi
files=$(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')
if ! out=$(echo "$files" | xargs clang-format --dry-run --Werror 2>&1); then
  echo "$out" | grep -E '^[^ ].*(error|warning):' | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
  echo "check-format: the files above do not follow .clang-format; run:" >&2
  echo "  git ls-files '*.cpp' '*.h' | xargs clang-format -i" >&2
  exit 1
fi
echo "check-format: all $(echo "$files" | wc -l) C++ files follow .clang-format"
