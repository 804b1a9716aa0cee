#!/usr/bin/env bash
# The cross-built loop cutter (its path in ZOR_TUNELOOP) as tools/web/render-tune.sh runs it.
exec "$(dirname "$0")/wine-run.sh" "$ZOR_TUNELOOP" "$@"
