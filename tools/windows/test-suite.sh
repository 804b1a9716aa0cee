#!/usr/bin/env bash
# The whole test suite under Wine, in a prefix made anew, so nothing of an earlier run counts.
# The tests need no display: SDL draws offscreen and Wine starts without one.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
tools/windows/wine-prefix.sh --fresh
env -u DISPLAY -u WAYLAND_DISPLAY ctest --preset windows -j "${JOBS:-6}"
