#!/usr/bin/env bash
# Watch-mode matches in a row through the headless driver, the two arena screens taking
# turns, a dump after each: peak resident memory and time after 200 and after 2,000 matches,
# or after each count given (`bench/soak_memory.sh build/zorubaton 200 2000 10000`).
# Flat memory means nothing piles up from match to match.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/zorubaton}
shift || true
counts=("$@")
((${#counts[@]})) || counts=(200 2000)
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (package time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "load before: $(uptime)"
for matches in "${counts[@]}"; do
  {
    echo "click Command2"
    for ((i = 0; i < matches; i++)); do
      if ((i % 2)); then echo "click Command5"; else echo "click Command4"; fi
      echo "ticks 100000"
      echo "dump"
    done
  } >"$work/soak-$matches.txt"
  out=$(/usr/bin/time -v "$exe" --headless --seed 11 --store "$work/store-$matches" \
    "$work/soak-$matches.txt" 2>&1 >"$work/out-$matches.txt")
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' <<<"$out")
  wall=$(sed -n 's/.*Elapsed (wall clock) time.*: \(.*\)/\1/p' <<<"$out")
  screen=$(tail -1 "$work/out-$matches.txt" | grep -o '"screen":"[^"]*"')
  dumps=$(wc -l <"$work/out-$matches.txt")
  printf '%5d matches: peak resident memory %6.1f MB, %s wall, %d dumps, the last at %s\n' \
    "$matches" "$(awk "BEGIN { print $rss / 1024 }")" "$wall" "$dumps" "$screen"
done
echo "load after: $(uptime)"
