#!/usr/bin/env bash
# Builds the C libraries under the browser build (SDL2, SDL2_ttf, SDL2_mixer, FreeType, HarfBuzz,
# libpng, zlib) with emscripten from Debian's own source packages, into build-web/deps/prefix/.
#
# The sources come through `apt-get source` with a private deb-src list, lists and cache under
# build-web/deps/apt/, so the system's apt set-up is neither read for sources nor changed; apt
# checks them against the signed release files as for any package. Each library is compiled
# file by file against its own configuration (SDL's Emscripten config header), not through its
# CMake configure, which links a test program per check and takes minutes. A stamp per library
# names its source version and the flags: a later build reuses what it finds.
#
# usage: tools/web/build-deps.sh [BUILD_DIR]     (default build-web)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build-web}")
deps=$build/deps
prefix=$deps/prefix
jobs=${JOBS:-6}
source "$root/tools/web/emscripten-env.sh"

# Debian's release and the source packages (SDL2_mixer's WAVE and Ogg Vorbis decoders are its own).
suites=${ZOR_WEB_SUITES:-"bookworm bookworm-updates"}
packages=(libsdl2 libsdl2-ttf libsdl2-mixer freetype harfbuzz libpng1.6 zlib)
cflags=(-O2 -fno-exceptions)
flags_id=$(printf '%s ' "${cflags[@]}" "$(emcc --version | head -1)" | sha1sum | cut -c1-12)

mkdir -p "$deps/obj" "$prefix/include" "$prefix/lib"
# shellcheck source=tools/debian-sources.sh
source "$root/tools/debian-sources.sh"

stamp_of() { echo "$deps/stamps/$1"; }
fresh() { [[ -f $(stamp_of "$1") && $(cat "$(stamp_of "$1")") == "$2" ]]; }

# compile NAME FLAGS_ARRAY FILES...: objects into obj/NAME/ (JOBS at a time), then
# lib/libNAME.a.
compile() {
  local name=$1
  local -n extra=$2
  shift 2
  local out=$deps/obj/$name running=0 failed=0 f
  rm -rf "$out" && mkdir -p "$out"
  for f in "$@"; do
    local object=${f#"$deps/src/"}
    emcc "${cflags[@]}" "${extra[@]}" -c "$f" -o "$out/${object//\//_}.o" &
    if ((++running >= jobs)); then
      wait -n || failed=1
      ((running--))
    fi
  done
  while ((running-- > 0)); do wait -n || failed=1; done
  ((failed == 0)) || { echo "build-deps: $name did not compile" >&2; exit 1; }
  rm -f "$prefix/lib/lib$name.a"
  emar rcs "$prefix/lib/lib$name.a" "$out"/*.o
}

# The files NAMES... of folder DIR, as paths.
in_dir() {
  local dir=$1 n
  shift
  for n in "$@"; do echo "$dir/$n"; done
}

# build STAMP PACKAGE LABEL [WHAT ELSE ITS BUILD DEPENDS ON]: unless its stamp says it was built
# from this source with these flags, runs build_STAMP with src set to the package's sources,
# then stamps it.
build() {
  local stamp=$1 label=$3 src id
  src=$(source_dir "$2")
  id="$(basename "$src") $flags_id${4:+ $4}"
  fresh "$stamp" "$id" && return
  echo "  $label ($(basename "$src"))"
  "build_$stamp"
  echo "$id" >"$(stamp_of "$stamp")"
}

build_zlib() {
  local flags=("-I$src" -DHAVE_UNISTD_H -DHAVE_STDARG_H) files
  mapfile -t files < <(in_dir "$src" adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c \
    gzread.c gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c)
  compile z flags "${files[@]}"
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
}

build_libpng() {
  cp "$src/scripts/pnglibconf.h.prebuilt" "$src/pnglibconf.h"
  local flags=("-I$src" "-I$prefix/include" -DPNG_ARM_NEON_OPT=0) files
  mapfile -t files < <(in_dir "$src" png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c \
    pngrio.c pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c)
  compile png flags "${files[@]}"
  mkdir -p "$prefix/include/libpng16"
  cp "$src/png.h" "$src/pngconf.h" "$src/pnglibconf.h" "$prefix/include/"
  cp "$src/png.h" "$src/pngconf.h" "$src/pnglibconf.h" "$prefix/include/libpng16/"
}

build_sdl2() {
  local s=$src/src
  # What SDL's own build takes for Emscripten with threads off: the generic thread stubs.
  local files=(
    "$s"/*.c "$s"/atomic/*.c "$s"/audio/*.c "$s"/audio/{disk,dummy,emscripten}/*.c
    "$s"/cpuinfo/*.c "$s"/dynapi/*.c "$s"/events/*.c "$s"/file/*.c
    "$s"/filesystem/emscripten/*.c "$s"/haptic/*.c "$s"/haptic/dummy/*.c "$s"/hidapi/*.c
    "$s"/joystick/*.c "$s"/joystick/emscripten/*.c "$s"/libm/*.c "$s"/loadso/dlopen/*.c
    "$s"/locale/*.c "$s"/locale/emscripten/*.c "$s"/misc/*.c "$s"/misc/emscripten/*.c
    "$s"/power/*.c "$s"/power/emscripten/*.c "$s"/render/*.c "$s"/render/*/*.c
    "$s"/sensor/*.c "$s"/sensor/dummy/*.c "$s"/stdlib/*.c "$s"/thread/*.c
    "$s"/thread/generic/*.c "$s"/timer/*.c "$s"/timer/unix/*.c "$s"/video/*.c
    "$s"/video/emscripten/*.c "$s"/video/yuv2rgb/*.c
  )
  local kept=() f
  for f in "${files[@]}"; do
    # Renderers of other platforms compile to nothing but cost time.
    case $f in */render/direct3d* | */render/metal/* | */render/opengl/* | */render/opengles/* | \
      */render/ps2/* | */render/psp/* | */render/vitagxm/*) continue ;; esac
    kept+=("$f")
  done
  local flags=("-I$src/include" -D_REENTRANT -Wno-deprecated-declarations)
  compile SDL2 flags "${kept[@]}"
  mkdir -p "$prefix/include/SDL2"
  cp "$src"/include/*.h "$prefix/include/SDL2/"
  # The generic header picks the Emscripten configuration by itself.
}

build_freetype() {
  # The modules of its own default list, on zlib; no bzip2, PNG, HarfBuzz or Brotli underneath.
  local m=$src/src
  local flags=("-I$src/include" "-I$prefix/include" -DFT2_BUILD_LIBRARY -DFT_CONFIG_OPTION_SYSTEM_ZLIB)
  compile freetype flags \
    "$m"/base/{ftsystem,ftinit,ftdebug,ftbase,ftbbox,ftbdf,ftbitmap,ftcid,ftfstype,ftgasp}.c \
    "$m"/base/{ftglyph,ftgxval,ftmm,ftotval,ftpatent,ftpfr,ftstroke,ftsynth,fttype1,ftwinfnt}.c \
    "$m"/truetype/truetype.c "$m"/type1/type1.c "$m"/cff/cff.c "$m"/cid/type1cid.c \
    "$m"/pfr/pfr.c "$m"/type42/type42.c "$m"/winfonts/winfnt.c "$m"/pcf/pcf.c "$m"/bdf/bdf.c \
    "$m"/sfnt/sfnt.c "$m"/autofit/autofit.c "$m"/pshinter/pshinter.c "$m"/raster/raster.c \
    "$m"/smooth/smooth.c "$m"/cache/ftcache.c "$m"/gzip/ftgzip.c "$m"/lzw/ftlzw.c \
    "$m"/psaux/psaux.c "$m"/psnames/psnames.c "$m"/sdf/sdf.c "$m"/svg/svg.c
  rm -rf "$prefix/include/freetype2" && mkdir -p "$prefix/include/freetype2"
  cp -r "$src"/include/* "$prefix/include/freetype2/"
}

# As under Debian's SDL2_ttf: its text is laid out by HarfBuzz, so the page draws it the same.
build_harfbuzz() {
  local out=$deps/obj/harfbuzz
  rm -rf "$out" && mkdir -p "$out"
  # One translation unit, its own; no threads in the page.
  em++ "${cflags[@]}" -fno-rtti -std=c++11 -DHAVE_FREETYPE=1 -DHB_NO_MT \
    -I"$prefix/include/freetype2" -c "$src/src/harfbuzz.cc" -o "$out/harfbuzz.o"
  rm -f "$prefix/lib/libharfbuzz.a"
  emar rcs "$prefix/lib/libharfbuzz.a" "$out/harfbuzz.o"
  rm -rf "$prefix/include/harfbuzz" && mkdir -p "$prefix/include/harfbuzz"
  cp "$src"/src/hb*.h "$prefix/include/harfbuzz/"
}

build_sdl2_ttf() {
  local flags=("-I$prefix/include/SDL2" "-I$prefix/include/freetype2" "-I$prefix/include/harfbuzz"
    -DTTF_USE_HARFBUZZ=1)
  compile SDL2_ttf flags "$src/SDL_ttf.c"
  cp "$src/SDL_ttf.h" "$prefix/include/SDL2/"
}

build_sdl2_mixer() {
  # WAVE for the effects, Ogg Vorbis through its bundled stb_vorbis for the tune, which
  # arrives already rendered.
  # shellcheck disable=SC2034  # read by compile through its name
  local flags=("-I$prefix/include/SDL2" "-I$src/include" "-I$src/src" "-I$src/src/codecs" -DMUSIC_WAV
    -DMUSIC_OGG -DOGG_USE_STB)
  compile SDL2_mixer flags \
    "$src"/src/{effect_position,effect_stereoreverse,effects_internal,mixer,music,utils}.c \
    "$src"/src/codecs/{load_aiff,load_voc,mp3utils,music_wav,music_ogg_stb}.c
  cp "$src/include/SDL_mixer.h" "$prefix/include/SDL2/"
}

# CMake packages for the project's find_package(... CONFIG) calls, over the static archives.
write_cmake_packages() {
  local dir=$prefix/lib/cmake
  mkdir -p "$dir/SDL2" "$dir/SDL2_ttf" "$dir/SDL2_mixer"
  cat >"$dir/SDL2/SDL2Config.cmake" <<EOF
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 STATIC IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "$prefix/lib/libSDL2.a"
    INTERFACE_INCLUDE_DIRECTORIES "$prefix/include/SDL2;$prefix/include")
endif()
EOF
  cat >"$dir/SDL2_ttf/SDL2_ttfConfig.cmake" <<EOF
if(NOT TARGET SDL2_ttf::SDL2_ttf)
  add_library(SDL2_ttf::SDL2_ttf STATIC IMPORTED)
  set_target_properties(SDL2_ttf::SDL2_ttf PROPERTIES IMPORTED_LOCATION "$prefix/lib/libSDL2_ttf.a"
    INTERFACE_LINK_LIBRARIES "$prefix/lib/libharfbuzz.a;$prefix/lib/libfreetype.a;$prefix/lib/libz.a;SDL2::SDL2")
endif()
EOF
  cat >"$dir/SDL2_mixer/SDL2_mixerConfig.cmake" <<EOF
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer STATIC IMPORTED)
  set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES
    IMPORTED_LOCATION "$prefix/lib/libSDL2_mixer.a" INTERFACE_LINK_LIBRARIES "SDL2::SDL2")
endif()
EOF
}

mkdir -p "$deps/stamps"
fetch_sources
build zlib zlib zlib
build libpng libpng1.6 libpng
build sdl2 libsdl2 SDL2
build freetype freetype FreeType
build harfbuzz harfbuzz HarfBuzz
build sdl2_ttf libsdl2-ttf SDL2_ttf harfbuzz
build sdl2_mixer libsdl2-mixer SDL2_mixer ogg
write_cmake_packages
