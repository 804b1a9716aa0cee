#!/usr/bin/env bash
# Renders the tune for the page, which has no MIDI synth: the desktop's FluidSynth with the
# soundfont and the gain the desktop plays it with, cut to one loop of the tune (tuneloop).
#
# usage: tools/web/render-tune.sh TUNELOOP MUSIC.mid OUT.wav
set -euo pipefail
[[ $# -eq 3 ]] || { echo "usage: render-tune.sh TUNELOOP MUSIC.mid OUT.wav" >&2; exit 2; }
tuneloop=$1 midi=$2 out=$3

# The desktop's choice, in its order (platform/sdl/audio/soundfont.cpp): a soundfont named in
# SDL_SOUNDFONTS, else the small General MIDI fonts first.
soundfont=
for candidate in ${SDL_SOUNDFONTS:+"${SDL_SOUNDFONTS%%:*}"} /usr/share/sounds/sf2/TimGM6mb.sf2 \
  /usr/share/sounds/sf2/default-GM.sf2 /usr/share/sounds/sf2/FluidR3_GM.sf2 \
  /usr/share/soundfonts/default.sf2 /usr/share/soundfonts/FluidR3_GM.sf2; do
  if [[ -r $candidate ]]; then soundfont=$candidate; break; fi
done
[[ -n $soundfont ]] || { echo "render-tune: no soundfont; install timgm6mb-soundfont" >&2; exit 1; }
command -v fluidsynth >/dev/null || { echo "render-tune: run tools/install-deps.sh --with-web" >&2; exit 1; }

render=$(mktemp --suffix=.wav)
trap 'rm -f "$render"' EXIT
# At full music volume SDL_mixer sets the synth's gain to 1.2; the page's mixer then applies the
# game's music volume to the rendering as the desktop's applies it to the synth. 44.1 kHz
# 16-bit stereo as its mixer opens the device.
fluidsynth -q -ni -g 1.2 -r 44100 -O s16 -T wav -F "$render" "$soundfont" "$midi" >/dev/null
"$tuneloop" "$midi" "$render" "$out"
