#!/usr/bin/env bash
# Fails, naming each file, when a tracked C++ file differs from what clang-format (the repo's
# .clang-format) makes of it. `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."

count=$(git ls-files '*.cpp' '*.h' | wc -l)
# Each violation is a line "FILE:LINE:COL: error: code should be clang-formatted ...".
bad=$(git ls-files -z '*.cpp' '*.h' |
  xargs -0 -n 16 -P "$(nproc)" clang-format --dry-run -Werror 2>&1 >/dev/null |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u) || true
if [[ -n $bad ]]; then
  echo "clang-format would change $(wc -l <<<"$bad") of $count files (clang-format -i them):" >&2
  sed 's/^/  /' <<<"$bad" >&2
  exit 1
fi
echo "format: all $count C++ files as clang-format makes them"
