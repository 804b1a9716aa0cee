#!/usr/bin/env bash
# Opening the first match on the desktop's media engine, RUNS (default 3) times each way: after
# a second at the title (the tune and the effects loaded meanwhile), at once (the match loads
# them itself), and at once with the synth's loading team as large as OpenMP makes it.
# Prints each run's line of build/zor_first_match and the range of match_ms for each way.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
runs=${RUNS:-3}
[[ -x $build/zor_first_match ]] || { echo "bench/first_match.sh: $build/zor_first_match is missing; run make build first" >&2; exit 1; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_CONFIG_HOME=$home SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
range() { sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%s–%s", lo, hi }'; }
of() { printf '%s\n' "${lines[@]}" | sed -n "s/.*$1=\([0-9.]*\).*/\1/p" | range; }  # field → range
echo "load before: $(uptime)"
for way in "title 1000" "at-once 0" "full-team 0"; do
  read -r name wait <<<"$way"
  lines=()
  for _ in $(seq "$runs"); do
    if [[ $name == full-team ]]; then
      lines+=("$(OMP_NUM_THREADS=$(nproc) "$build/zor_first_match" --wait "$wait")")
    else
      lines+=("$("$build/zor_first_match" --wait "$wait")")
    fi
  done
  printf '%s\n' "${lines[@]}"
  echo "$name: match_ms $(of match_ms), threads $(of threads), cpu_ms $(of cpu_ms)"
done
echo "load after: $(uptime)"
