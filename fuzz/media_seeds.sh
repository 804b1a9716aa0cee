#!/usr/bin/env bash
# Writes the media length reader's seeds into DIR: small WAVE and MIDI files, real and hostile,
# made here rather than kept as binaries; with MEDIA_DIR, the game's own media files too.
# usage: fuzz/media_seeds.sh DIR [MEDIA_DIR]
set -euo pipefail

be32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 >> 24 & 255)) $(($1 >> 16 & 255)) $(($1 >> 8 & 255)) $(($1 & 255)); }
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }

dir=$1
media=${2:-}
mkdir -p "$dir"
fmt="fmt $(le32 16)\\x01\\x00\\x01\\x00$(le32 8000)$(le32 8000)\\x01\\x00\\x08\\x00"
printf "RIFF$(le32 40)WAVE${fmt}data$(le32 4)\\x80\\x90\\x70\\x80" >"$dir/short.wav"
printf "RIFF$(le32 40)WAVELIST$(le32 0xFFFFFFF7)${fmt}data$(le32 4)\\x80\\x80" >"$dir/wrapping-chunk.wav"
printf "RIFF$(le32 40)WAVEdata$(le32 4)\\x80\\x80\\x80\\x80" >"$dir/no-format.wav"
printf "RIFF$(le32 0xFFFFFFFF)WAVE${fmt}data$(le32 0xFFFFFFFF)\\x80\\x80" >"$dir/open-ended.wav"
tempo='\x00\xff\x51\x03\x07\xa1\x20' notes='\x00\x90\x3c\x40\x60\x80\x3c\x40\x00\xff\x2f\x00'
printf "MThd\\x00\\x00\\x00\\x06\\x00\\x00\\x00\\x01\\x01\\xe0MTrk\\x00\\x00\\x00\\x13${tempo}${notes}" >"$dir/tune.mid"
printf "MThd\\x00\\x00\\x00\\x06\\x00\\x01\\x00\\x01\\x00\\x01MTrk\\x00\\x00\\x00\\x0f\\x00\\xff\\x51\\x03\\xff\\xff\\xff\\xff\\xff\\xff\\x7f\\x90\\x3c\\x40" >"$dir/endless.mid"
printf "MThd\\x00\\x00\\x00\\x06\\x00\\x01\\x00\\x01\\x00\\x60MTrk\\xff\\xff\\xff\\xff\\x00\\x90\\x3c" >"$dir/huge-track.mid"
printf "MThd\\x00\\x00\\x00\\x06\\x00\\x00\\x00\\x01\\x01\\xe0MTrk\\x00\\x00\\x01\\x00${notes}" >"$dir/cut-short.mid"
chord=$(for ((i = 0; i < 200; i++)); do printf '\\x00\\x9%x\\x%02x\\x64' $((i % 16)) $((36 + i % 60)); done)
printf "MThd\\x00\\x00\\x00\\x06\\x00\\x00\\x00\\x01\\x01\\xe0MTrk$(be32 $((200 * 4 + 4)))${chord}\\x00\\xff\\x2f\\x00" >"$dir/dense.mid"
if [[ -n $media ]]; then
  for f in snd.wav boo.wav music1.mid; do if [[ -f $media/$f ]]; then cp "$media/$f" "$dir/"; fi; done
fi
