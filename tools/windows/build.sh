#!/usr/bin/env bash
# `make windows`: the Windows program and what ships it, into build-win/:
#   1. the libraries from Debian's sources (build-deps.sh; cached, a stamp per library);
#   2. the game, its tests, media, rendered tune and fonts (the `windows` preset);
#   3. dist/zorubaton/: the program, the libraries' DLLs, the media, the fonts with their
#      licence, the libraries' licences and a read-me;
#   4. zorubaton-VERSION-win64.zip of that folder and zorubaton-VERSION-setup.exe (NSIS).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
jobs=${JOBS:-6}
win=build-win
triple=x86_64-w64-mingw32

JOBS=$jobs tools/windows/build-deps.sh "$win"

[[ -f $win/cmake/CMakeCache.txt ]] || cmake --preset windows >/dev/null
# The generators run under Wine: its prefix is made once, before they run side by side.
tools/windows/wine-prefix.sh
cmake --build --preset windows -j "$jobs"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win/cmake/CMakeCache.txt")
dist=$win/dist/zorubaton
rm -rf "$win/dist" && mkdir -p "$dist/fonts" "$dist/licences"
cp "$win/cmake/zorubaton.exe" "$dist/"
for dll in SDL2 SDL2_ttf SDL2_mixer libfreetype libharfbuzz libpng16 libzlib1; do
  cp "$win/deps/prefix/bin/$dll.dll" "$dist/"
done
"$triple-strip" "$dist"/*.exe "$dist"/*.dll
cp "$win"/cmake/{snd.wav,boo.wav,music1.mid,music1.ogg} "$dist/"
cp "$win"/cmake/fonts/{ipag.ttf,ipagp.ttf,ipam.ttf,LICENSE.txt} "$dist/fonts/"
for package in libsdl2 libsdl2-ttf libsdl2-mixer freetype harfbuzz libpng1.6 zlib; do
  src=$(find "$win/deps/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -1)
  cp "$src/debian/copyright" "$dist/licences/$package.txt"
done
# The compiler's runtime linked into the program: GCC's libraries and mingw-w64's.
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$dist/licences/gcc-runtime.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$dist/licences/mingw-w64.txt"
# Windows' own line ends, for Notepad.
sed 's/$/\r/' packaging/windows/README.txt >"$dist/README.txt"

zip_file=$win/zorubaton-$version-win64.zip
rm -f "$zip_file"
(cd "$win/dist" && zip -qr9 "../$(basename "$zip_file")" zorubaton)

setup=$win/zorubaton-$version-setup.exe
makensis -V2 -DVERSION="$version" -DDIST="$(realpath "$dist")" -DOUT="$(realpath -m "$setup")" \
  -DICON="$(realpath "$win/cmake/app/zorubaton.ico")" packaging/windows/zorubaton.nsi >/dev/null
echo "Windows: $zip_file ($(du -h "$zip_file" | cut -f1)), $setup ($(du -h "$setup" | cut -f1))"
