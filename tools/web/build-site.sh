#!/usr/bin/env bash
# `make web`: builds the page into build-web/site/ (index.html and the files it loads).
#   1. the media generators and the tune's loop cutter, natively, in the desktop build (build/);
#   2. the tune rendered with the desktop's synth and compressed (render-tune.sh), the effects
#      as they are;
#   3. the C libraries from Debian's sources (build-deps.sh; cached, a stamp per library);
#   4. the game with emscripten (the `web` preset);
#   5. the site: the page, the program, the media, the IPA fonts cut to the game's characters
#      with their licence (cut-fonts.py), the icons and the manifest, the build's version and
#      each file's size (build.js) and the service worker that keeps the build (stamp-site.py),
#      and a gzip copy beside each file that compresses, for servers that send those.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
jobs=${JOBS:-6}
web=build-web
source tools/web/emscripten-env.sh

[[ -f build/CMakeCache.txt ]] || cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target tuneloop icongen zor_media_files

mkdir -p "$web/media"
for f in snd.wav boo.wav music1.mid; do cp -p "build/$f" "$web/media/$f"; done
tune=$web/media/music1.ogg
if [[ ! -f $tune || build/music1.mid -nt $tune || build/tuneloop -nt $tune ||
      tools/web/render-tune.sh -nt $tune ]]; then
  tools/web/render-tune.sh build/tuneloop build/music1.mid "$tune"
fi

JOBS=$jobs tools/web/build-deps.sh "$web"

[[ -f $web/cmake/CMakeCache.txt ]] || cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"

site=$web/site
rm -rf "$site.new" && mkdir -p "$site.new/media" "$site.new/fonts"
cp tools/web/index.html tools/web/{texts,loader,page,store,touch,audio,audio-worklet}.js tools/web/manifest.webmanifest "$site.new/"
cp "$web/cmake/zorubaton.js" "$web/cmake/zorubaton.wasm" "$site.new/"
cp "$web"/media/{snd.wav,boo.wav,music1.mid,music1.ogg} "$site.new/media/"
/usr/bin/python3 tools/web/cut-fonts.py "$root" "$site.new/fonts"
mkdir -p "$site.new/icons" && build/icongen "$site.new/icons" 32 192 512 >/dev/null
/usr/bin/python3 tools/web/stamp-site.py "$site.new" tools/web/sw.js
# -n: no name or time inside, so a copy changes only when its file does.
find "$site.new" -type f ! -name '*.ogg' -exec gzip -9 -k -n {} +
rm -rf "$site" && mv "$site.new" "$site"
echo "The page is in $site/ ($(du -sh --exclude="*.gz" "$site" | cut -f1), $(find "$site" \( -name "*.gz" -o -name "*.ogg" \) -print0 | xargs -0 du -cb | tail -1 | cut -f1) bytes as sent compressed); serve it with: make serve-web"
