#!/usr/bin/env bash
# `make web`: builds the page into build-web/site/ (index.html and the files it loads).
#   1. the media generators and the tune's loop cutter, natively, in the desktop build (build/);
#   2. the tune rendered with the desktop's synth (render-tune.sh), the effects as they are;
#   3. the C libraries from Debian's sources (build-deps.sh; cached, a stamp per library);
#   4. the game with emscripten (the `web` preset);
#   5. the site: the page, the program, the media, the IPA fonts with their licence.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
jobs=${JOBS:-6}
web=build-web
source tools/web/emscripten-env.sh

[[ -f build/CMakeCache.txt ]] || cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target tuneloop zor_media_files

mkdir -p "$web/media"
for f in snd.wav boo.wav music1.mid; do cp -p "build/$f" "$web/media/$f"; done
if [[ ! -f $web/media/music1.wav || build/music1.mid -nt $web/media/music1.wav ||
      build/tuneloop -nt $web/media/music1.wav || tools/web/render-tune.sh -nt $web/media/music1.wav ]]; then
  tools/web/render-tune.sh build/tuneloop build/music1.mid "$web/media/music1.wav"
fi

JOBS=$jobs tools/web/build-deps.sh "$web"

[[ -f $web/cmake/CMakeCache.txt ]] || cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"

site=$web/site
rm -rf "$site.new" && mkdir -p "$site.new/media" "$site.new/fonts"
cp tools/web/index.html "$site.new/"
cp "$web/cmake/zorubaton.js" "$web/cmake/zorubaton.wasm" "$site.new/"
cp "$web"/media/{snd.wav,boo.wav,music1.mid,music1.wav} "$site.new/media/"
# The families the layout's fonts map to (platform/sdl/text/font_files.cpp), from their packages.
cp /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf \
  /usr/share/fonts/opentype/ipafont-mincho/ipam.ttf "$site.new/fonts/"
cp /usr/share/doc/fonts-ipafont-gothic/copyright "$site.new/fonts/LICENSE.txt"
rm -rf "$site" && mv "$site.new" "$site"
echo "The page is in $site/ ($(du -sh "$site" | cut -f1)); serve it with: make serve-web"
