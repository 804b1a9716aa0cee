#!/usr/bin/env bash
# Cross-builds the libraries under the Windows build (zlib, libpng, FreeType, HarfBuzz, SDL2,
# SDL2_ttf, SDL2_mixer) as DLLs, and GoogleTest as a static library, from Debian's own source
# packages with mingw-w64, into build-win/deps/prefix/.
#
# The sources come through `apt-get source` with a private deb-src list under build-win/deps/apt/
# (as tools/web/build-deps.sh fetches the page's), so the system's apt set-up is neither read for
# sources nor changed, and apt checks them against the signed release files. Each library is
# built through its own CMake with tools/windows/toolchain.cmake. A stamp per library names its
# source version, the options and the compiler: a later build reuses what it finds.
#
# usage: tools/windows/build-deps.sh [BUILD_DIR]     (default build-win)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build-win}")
deps=$build/deps
prefix=$deps/prefix
jobs=${JOBS:-6}
toolchain=$root/tools/windows/toolchain.cmake

suites=${ZOR_WIN_SUITES:-"bookworm bookworm-updates"}
packages=(zlib libpng1.6 freetype harfbuzz libsdl2 libsdl2-ttf libsdl2-mixer)
compiler_id=$(x86_64-w64-mingw32-g++-posix --version | head -1)

mkdir -p "$deps/build" "$deps/stamps" "$prefix"
# shellcheck source=tools/debian-sources.sh
source "$root/tools/debian-sources.sh"

# cmake_build NAME SOURCE [OPTIONS...]: configure, build and install into the prefix; the logs
# stay in deps/build/NAME.log and only a failure shows them.
cmake_build() {
  local name=$1 src=$2 out=$deps/build/$1 log=$deps/build/$1.log
  shift 2
  rm -rf "$out"
  {
    cmake -S "$src" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZOR_WIN_PREFIX="$prefix" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
      "$@" &&
      cmake --build "$out" -j "$jobs" && cmake --install "$out"
  } >"$log" 2>&1 || { tail -40 "$log" >&2; echo "build-deps: $name failed ($log)" >&2; exit 1; }
}

# build STAMP PACKAGE LABEL OPTIONS...: unless its stamp names this source, these options and
# this compiler, builds it (after prepare_STAMP, where a source needs mending), then stamps it.
build() {
  local stamp=$1 package=$2 label=$3 src id
  shift 3
  src=$(source_dir "$package")
  id="$(basename "$src") $(printf '%s ' "$@" "$compiler_id" | sha1sum | cut -c1-12)"
  [[ -f $deps/stamps/$stamp && $(cat "$deps/stamps/$stamp") == "$id" ]] && return
  echo "  $label ($(basename "$src"))"
  if [[ $(type -t "prepare_$stamp") == function ]]; then "prepare_$stamp" "$src"; fi
  cmake_build "$stamp" "$src" "$@"
  echo "$id" >"$deps/stamps/$stamp"
}

prepare_zlib() {
  # Debian's source leaves out win32/, whose resource file zlib's CMake asks for with MinGW.
  sed -i 's/^if(MINGW)$/if(MINGW AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}\/win32\/zlib1.rc)/' "$1/CMakeLists.txt"
}

fetch_sources
build zlib zlib zlib -DBUILD_SHARED_LIBS=ON -DINSTALL_PKGCONFIG_DIR="$prefix/lib/pkgconfig"
build libpng libpng1.6 libpng -DPNG_SHARED=ON -DPNG_STATIC=OFF -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_ARM_NEON=off
build freetype freetype FreeType -DBUILD_SHARED_LIBS=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
build harfbuzz harfbuzz HarfBuzz -DBUILD_SHARED_LIBS=ON -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF \
  -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_UTILS=OFF
build sdl2 libsdl2 SDL2 -DSDL_TEST=OFF -DSDL_SHARED=ON -DSDL_STATIC=OFF
# Text laid out by HarfBuzz, as under Debian's SDL2_ttf, so both systems draw it alike.
build sdl2_ttf libsdl2-ttf SDL2_ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
# WAVE for the effects and the built-in Ogg Vorbis decoder for the tune, rendered at build time:
# no MIDI synth of Debian's builds for Windows.
build sdl2_mixer libsdl2-mixer SDL2_mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_MIDI=OFF
# GoogleTest from Debian's own copy of its source (libgtest-dev), static into the test program.
gtest_src=/usr/src/googletest
gtest_id="googletest-$(dpkg-query -W -f '${Version}' googletest) $(echo "$compiler_id" | sha1sum | cut -c1-12)"
if [[ ! -f $deps/stamps/gtest || $(cat "$deps/stamps/gtest") != "$gtest_id" ]]; then
  echo "  GoogleTest ($gtest_id)"
  cmake_build gtest "$gtest_src" -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF
  echo "$gtest_id" >"$deps/stamps/gtest"
fi
