#!/usr/bin/env bash
# Start-up to the first presented frame, and peak resident memory, of the real game window
# under Xvfb with the software renderer and audio open (median of RUNS runs).
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/zorubaton}
runs=${RUNS:-7}
for tool in Xvfb /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool: tools/install-deps.sh --with-window-tools" >&2; exit 1; }
done

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
home=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$home"' EXIT
sleep 0.5

export DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_FRAMEBUFFER_ACCELERATION=0
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} XDG_CONFIG_HOME=$home
times=() walls=() rss=()
for _ in $(seq "$runs"); do
  out=$(/usr/bin/time -v "$exe" --quit-after-frames 1 2>&1 >/dev/null)
  times+=("$(sed -n 's/.*first frame presented \([0-9.]*\) ms.*/\1/p' <<<"$out")")
  wall=$(sed -n 's/.*Elapsed (wall clock) time.*: \(.*\)/\1/p' <<<"$out")
  walls+=("$(awk -F: '{ print ($1 * 60 + $2) * 1000 }' <<<"$wall")")
  rss+=("$(sed -n 's/.*Maximum resident set size (kbytes): //p' <<<"$out")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
echo "start-up to first frame: $(median "${times[@]}") ms (median of $runs, from main())"
echo "whole run, exec to exit: $(median "${walls[@]}") ms"
echo "peak resident memory:    $(( $(median "${rss[@]}") / 1024 )) MB"
