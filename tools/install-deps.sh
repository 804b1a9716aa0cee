#!/usr/bin/env bash
# Installs the Debian packages the build, the game and its tests need; only what is missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev
  libfontconfig-dev fontconfig fonts-ipafont-gothic fonts-ipafont-mincho
  timgm6mb-soundfont libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils appstream
)
for option in "$@"; do
  case $option in
    --with-window-tools) packages+=(xvfb xauth imagemagick xdotool time openbox x11-utils xtrace) ;;
    # `make deb` and its test: shlibdeps, the checker, a window to play the package in.
    --with-package-tools) packages+=(dpkg-dev file lintian man-db xvfb xauth x11-utils imagemagick xdotool) ;;
    # libFuzzer and its sanitizers: only for the `fuzz` preset (fuzz/run.sh), never for CI.
    --with-fuzz-tools) packages+=(clang libclang-rt-14-dev) ;;
    # The format and lint checks of .ci/run.
    --with-check-tools) packages+=(clang-format clang-tidy) ;;
    # The browser build (`make web`, `make test-web`): the compiler, the sources' unpacker, the
    # synth that renders the tune and the encoder that compresses it, the font cutter, and the
    # browser that tests the page over its DevTools protocol.
    --with-web) packages+=(emscripten dpkg-dev fluidsynth vorbis-tools python3-fonttools chromium python3-websocket gzip) ;;
    # The Windows build (`make windows`, `make test-windows`): the cross compiler, the sources'
    # unpacker, the synth that renders the tune and the encoder that compresses it, Wine to run
    # the tests and the installer, NSIS, and a display to play the installed game in.
    --with-windows) packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
      binutils-mingw-w64-x86-64 googletest dpkg-dev fluidsynth vorbis-tools wine64 wine nsis zip
      xvfb xauth xdotool imagemagick x11-utils) ;;
    *)
      echo "usage: tools/install-deps.sh [--with-window-tools] [--with-package-tools] [--with-fuzz-tools] [--with-check-tools] [--with-web] [--with-windows]" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  echo "Missing packages. Run as root:" >&2
  echo "  sudo apt-get update && sudo $line" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends "${missing[@]}"
