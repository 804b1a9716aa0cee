#!/usr/bin/env bash
# The mix's levels: MINUTES (default 10) of a watched score trial, MIDI and WAVE on, played in
# the game's window (offscreen video driver, software renderer) with its real audio written by
# SDL's disk driver at the device's own pace; then the tune and each effect rendered alone
# through the same engine, and every figure of both: peak and RMS in dBFS, the tune's loud
# passages (95th percentile of 50 ms RMS windows), the effects against them, and the trial's
# clipped samples (|s| >= 32767). BEFORE=DIR plays an older build's zor_arena_window and
# zor_mix_levels (with the media beside them) in DIR at the same time, a column beside.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
minutes=${MINUTES:-10}
before=${BEFORE:-}
[[ $minutes =~ ^[0-9]+([.][0-9]+)?$ ]] || { echo "bench/mix_levels.sh: MINUTES must be a number" >&2; exit 2; }
builds=("$build")
[[ -n $before ]] && builds=("$before" "$build")
for dir in "${builds[@]}"; do
  for f in zor_arena_window zor_mix_levels music1.mid snd.wav boo.wav; do
    [[ -e $dir/$f ]] || { echo "bench/mix_levels.sh: $dir/$f is missing; run make build first" >&2; exit 1; }
  done
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# Real time only: a shorter delay would let the mixer run ahead of the match.
unset SDL_DISKAUDIODELAY SDL_SOUNDFONTS SDL_FORCE_SOUNDFONTS
for i in "${!builds[@]}"; do
  mkdir "$work/home$i"
  XDG_CONFIG_HOME=$work/home$i SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE=$work/trial$i.raw "${builds[i]}/zor_arena_window" Form6 \
    >"$work/trial$i.log" 2>&1 &
  pids+=($!)
done
echo "bench/mix_levels.sh: playing $minutes min of a watched score trial (${builds[*]}) ..." >&2
# Until every render holds MINUTES of audio (16-bit stereo at 44.1 kHz), at most twice as long.
want=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 * 44100 * 4 }')
deadline=$((SECONDS + $(awk -v m="$minutes" 'BEGIN { printf "%d", m * 120 + 10 }')))
for i in "${!builds[@]}"; do
  while (($(stat -c %s "$work/trial$i.raw" 2>/dev/null || echo 0) < want)); do
    ((SECONDS < deadline)) || { echo "bench/mix_levels.sh: ${builds[i]} fell behind" >&2; exit 1; }
    kill -0 "${pids[i]}" 2>/dev/null || { cat "$work/trial$i.log" >&2; exit 1; }
    sleep 0.2
  done
done
for pid in "${pids[@]}"; do
  kill -TERM "$pid"
  wait "$pid" || true
done
pids=()

for i in "${!builds[@]}"; do
  "${builds[i]}/zor_mix_levels" "$work/trial$i.raw" >"$work/levels$i" 2>"$work/levels$i.log" ||
    { cat "$work/levels$i.log" >&2; exit 1; }
done
if [[ -n $before ]]; then
  echo "| figure | before | after |"
  echo "|---|---|---|"
  paste -d'|' "$work/levels0" <(cut -d'|' -f2 "$work/levels1") |
    awk -F'|' '{ printf "| %s | %s | %s |\n", $1, $2, $3 }'
else
  echo "| figure | value |"
  echo "|---|---|"
  awk -F'|' '{ printf "| %s | %s |\n", $1, $2 }' "$work/levels0"
fi
