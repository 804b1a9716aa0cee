#!/usr/bin/env bash
# Renders the tune for the page, which has no MIDI synth: the desktop's FluidSynth with the
# soundfont and the gain the desktop plays it with, cut to one loop of the tune (tuneloop), and
# compressed as Ogg Vorbis, whose stream says its exact length: decoded, it must hold as many
# samples as the cut, so the loop joins where the tune does.
#
# usage: tools/web/render-tune.sh TUNELOOP MUSIC.mid OUT.ogg
set -euo pipefail
[[ $# -eq 3 ]] || { echo "usage: render-tune.sh TUNELOOP MUSIC.mid OUT.ogg" >&2; exit 2; }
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
for tool in fluidsynth oggenc oggdec; do
  command -v $tool >/dev/null || { echo "render-tune: run tools/install-deps.sh --with-web" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
render=$work/render.wav cut=$work/cut.wav
# At full music volume SDL_mixer sets the synth's gain to 1.2; the page's mixer then applies the
# game's music volume to the rendering as the desktop's applies it to the synth. 44.1 kHz
# 16-bit stereo as its mixer opens the device.
fluidsynth -q -ni -g 1.2 -r 44100 -O s16 -T wav -F "$render" "$soundfont" "$midi" >/dev/null
"$tuneloop" "$midi" "$render" "$cut"
# Quality 3 (about 112 kbit/s) is as clear through the game's speakers as the WAVE.
oggenc -Q -q 3 --discard-comments -o "$work/tune.ogg" "$cut"
oggdec -Q -R -o "$work/decoded.raw" "$work/tune.ogg"
cut_bytes=$(($(stat -c %s "$cut") - 44))
decoded_bytes=$(stat -c %s "$work/decoded.raw")
if [[ $decoded_bytes -ne $cut_bytes ]]; then
  echo "render-tune: the Ogg Vorbis tune decodes to $decoded_bytes bytes, the cut is $cut_bytes" >&2
  exit 1
fi
mv "$work/tune.ogg" "$out"
