#!/usr/bin/env bash
# The range of each build/zor_bench figure over RUNS (default 3) runs, with the machine's load
# before and after: a benchmark timed alone moves with the load, so one figure means little.
#   bench/ranges.sh [BENCHMARK_FILTER]    (default: the figures the README gives)
set -euo pipefail
cd "$(dirname "$0")/.."
bench=${BUILD:-build}/zor_bench
[[ -x $bench ]] || { echo "bench/ranges.sh: $bench is missing; run make build first" >&2; exit 1; }
filter=${1:-'^(FrameTick/|DrawArena/Versus(ChangedParts|Still)?/|DrawTitleScreenAtScale2|AppearanceHashOfTitleScreen|HubTimerRunUnderTheHelp|HubPulseTickAndFrameAtScale2|HostPassWithNothingDue|WatchMatchesOnTheDriversLoop)'}
runs=${RUNS:-3}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
echo "load before: $(uptime)"
for _ in $(seq "$runs"); do "$bench" --benchmark_filter="$filter" 2>/dev/null >>"$out"; done
echo "load after: $(uptime)"
echo
echo "| benchmark | CPU time, lowest–highest of $runs runs | counters (last run) |"
echo "|---|---|---|"
# Lines: name, time, unit, CPU time, unit, iterations, counters...
awk '$2 ~ /^[0-9.]+$/ && $3 ~ /^(ns|us|ms)$/ && $5 ~ /^(ns|us|ms)$/ {
       name = $1; v = $4
       if (!(name in lo)) { order[++n] = name; lo[name] = v; hi[name] = v; unit[name] = $5 }
       if (v < lo[name]) lo[name] = v
       if (v > hi[name]) hi[name] = v
       c = ""; for (i = 7; i <= NF; ++i) c = c " " $i
       counters[name] = c
     }
     END { for (i = 1; i <= n; ++i) { k = order[i]
             printf "| %s | %s–%s %s |%s |\n", k, lo[k], hi[k], unit[k], counters[k] } }' "$out"
