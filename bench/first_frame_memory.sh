#!/usr/bin/env bash
# What the resident memory holds the moment the first frame is presented, the game beside the
# reference (bench/reference.cpp), under its own Xvfb: VmHWM, VmRSS and the largest mappings
# (from /proc/PID/smaps), so that what sets the first frame's peak can be read off.
#   bench/first_frame_memory.sh [SCALE]     (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
scale=${1:-3}
# The first-frame line looked for below is the one the program writes in English.
export LC_ALL=C
for f in "$build/zorubaton" "$build/zor_reference"; do
  [[ -x $f ]] || { echo "bench/first_frame_memory.sh: $f is missing; run make build first" >&2; exit 1; }
done
font=""
for f in /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf /usr/share/fonts/ipa-pgothic/ipagp.ttf; do
  [[ -r $f ]] && font=$f && break
done
[[ -n $font ]] || font=$(fc-match -f '%{file}' IPAPGothic)
work=$(mktemp -d)
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 2048x1600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  kill -0 $xvfb_pid 2>/dev/null || break
  sleep 0.1
done
[[ -s $work/display ]] || { echo "bench/first_frame_memory.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display") SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} XDG_CONFIG_HOME=$work

size=$(printf 'dump\n' | "$build/zorubaton" --headless |
  sed -n 's/.*"form":{[^}]*"Width":\([0-9.]*\),"Height":\([0-9.]*\).*/\1 \2/p')
read -r width height < <(awk '{ printf "%d %d\n", ($1 + 14) / 15, ($2 + 14) / 15 }' <<<"$size")

# Runs PROGRAM ARGS..., waits for its first-frame line and writes "name kB" lines (the status
# figures first, then each mapping's resident kB) to $work/$label.
snapshot() {
  local label=$1
  shift
  mkfifo "$work/$label.err"
  "$@" 2>"$work/$label.err" >/dev/null &
  local pid=$!
  grep -m1 -q 'first frame presented' <"$work/$label.err" || true
  {
    awk '/^(VmHWM|VmRSS|Threads):/ { print $1, $2 }' "/proc/$pid/status"
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = ($6 == "" ? "[anon]" : $6) }
         /^Rss:/ { rss[name] += $2 }
         END { for (n in rss) print n, rss[n] }' "/proc/$pid/smaps" | sort -k2 -nr
  } >"$work/$label"
  kill -TERM $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
}
snapshot reference "$build/zor_reference" --size "$((width * scale))x$((height * scale))" \
  --scale "$scale" --font "$font"
snapshot game "$build/zorubaton" --scale "$scale" --quit-after-frames 1000

echo "At the first frame, scale $scale (load: $(uptime | sed 's/.*load average: //'))"
echo
echo "| | reference | game | game − reference |"
echo "|---|---|---|---|"
awk 'FNR == NR { r[$1] = $2; if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 }; next }
     { g[$1] = $2; if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 } }
     END {
       for (i = 1; i <= n; ++i) {
         k = order[i]; d = g[k] - r[k]
         if (i <= 3 || g[k] >= 300 || r[k] >= 300 || d >= 100 || d <= -100)
           { u = (k == "Threads:" ? "" : " kB")
             printf "| %s | %d%s | %d%s | %+d%s |\n", k, r[k], u, g[k], u, d, u }
       }
     }' "$work/reference" "$work/game"
