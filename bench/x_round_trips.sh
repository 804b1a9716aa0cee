#!/usr/bin/env bash
# The X requests before the first frame, the game beside the reference (bench/reference.cpp),
# each through xtrace to its own Xvfb: how many requests, how many waited for a reply (a round
# trip each), and the replies by request where the two differ. The first frame is the first
# image put into the window.
#   bench/x_round_trips.sh [SCALE]     (default 2; needs tools/install-deps.sh --with-window-tools)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
scale=${1:-2}
for f in "$build/zorubaton" "$build/zor_reference"; do
  [[ -x $f ]] || { echo "bench/x_round_trips.sh: $f is missing; run make build first" >&2; exit 1; }
done
command -v xtrace >/dev/null || { echo "bench/x_round_trips.sh: needs xtrace: tools/install-deps.sh --with-window-tools" >&2; exit 1; }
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
trap 'kill $xvfb_pid 2>/dev/null || true; wait $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  kill -0 $xvfb_pid 2>/dev/null || break
  sleep 0.1
done
[[ -s $work/display ]] || { echo "bench/x_round_trips.sh: Xvfb did not start" >&2; exit 1; }
display=$(cat "$work/display")
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} XDG_CONFIG_HOME=$work

size=$(printf 'dump\n' | "$build/zorubaton" --headless |
  sed -n 's/.*"form":{[^}]*"Width":\([0-9.]*\),"Height":\([0-9.]*\).*/\1 \2/p')
read -r width height < <(awk '{ printf "%d %d\n", ($1 + 14) / 15, ($2 + 14) / 15 }' <<<"$size")

# xtrace takes a display of its own to listen on: the first free one above the server's.
proxy=$((display + 1))
while [[ -e /tmp/.X11-unix/X$proxy || -e /tmp/.X$proxy-lock ]]; do proxy=$((proxy + 1)); done

traced() {  # label, program and arguments: the requests before the first frame, in $work/label
  local label=$1
  shift
  xtrace -n -d ":$display" -D ":$proxy" -o "$work/$label.all" -- "$@" >/dev/null 2>&1 || true
  awk '/PutImage/ { exit } { print }' "$work/$label.all" >"$work/$label"
}
traced reference "$build/zor_reference" --size "$((width * scale))x$((height * scale))" \
  --scale "$scale" --font "$font" --once
traced game "$build/zorubaton" --scale "$scale" --quit-after-frames 1

requests() { grep -c ':<:[0-9a-f]*:' "$work/$1" || true; }
replies() { grep -c 'Reply to' "$work/$1" || true; }
echo "X requests before the first frame at scale $scale (${width}×${height} px at scale 1):"
echo
echo "| | reference | game |"
echo "|---|---|---|"
echo "| requests | $(requests reference) | $(requests game) |"
echo "| round trips (requests answered) | $(replies reference) | $(replies game) |"
echo
echo "Replies where the two differ (request: reference → game):"
join -a1 -a2 -e0 -o 0,1.2,2.2 \
  <(grep -o 'Reply to [A-Za-z]*' "$work/reference" | sort | uniq -c | awk '{ print $4, $1 }' | sort) \
  <(grep -o 'Reply to [A-Za-z]*' "$work/game" | sort | uniq -c | awk '{ print $4, $1 }' | sort) |
  awk '$2 != $3 { printf "  %s: %d → %d\n", $1, $2, $3 }'
echo
echo "Answered requests the game makes more often than the reference (request, its atom name):"
# Each request line with its sequence number; a reply line names that sequence number.
answered() {
  awk '
    match($0, /^[0-9]+:<:[0-9a-f]+:/) {
      split($0, f, ":"); key = f[1] ":" f[3]
      line = $0; sub(/^[0-9]+:<:[0-9a-f]+: *[0-9]+: /, "", line)
      name = line; sub(/ .*/, "", name); sub(/:$/, "", name)
      atom = ""; if (match(line, /name=\047[^\047]*\047/)) atom = substr(line, RSTART + 5, RLENGTH - 5)
      req[key] = name (atom != "" ? " " atom : "")
    }
    match($0, /^[0-9]+:>:[0-9a-f]+:[0-9]+: Reply to/) {
      split($0, f, ":"); key = f[1] ":" f[3]
      if (key in req) print req[key]
    }' "$work/$1" | sort | uniq -c | awk '{ n = $1; $1 = ""; print substr($0, 2) "\t" n }' | sort
}
join -t $'\t' -a2 -e0 -o 0,1.2,2.2 <(answered reference) <(answered game) |
  awk -F'\t' '$3 > $2 { printf "  %s: %d → %d\n", $1, $2, $3 }'
