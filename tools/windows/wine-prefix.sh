#!/usr/bin/env bash
# Makes the build's Wine prefix unless it is there (--fresh: anew), without a display, within a
# bound. Programs started side by side in a missing prefix would each try to make it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# Always the build's own prefix: one inherited from the user's WINEPREFIX is never used, nor
# made anew (removed) by --fresh.
export WINEPREFIX=$root/build-win/wine-prefix
# Wine names the user's folders after $USER: a Japanese name, as many players' folders have,
# so that every path the programs meet goes through C:\users\山田\.
export USER=${ZOR_WINE_USER:-山田} LOGNAME=${ZOR_WINE_USER:-山田}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [[ ${1:-} == --fresh ]]; then
  timeout 60 wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
fi
[[ -f $WINEPREFIX/system.reg ]] && exit 0
mkdir -p "$(dirname "$WINEPREFIX")"
env -u DISPLAY -u WAYLAND_DISPLAY timeout 180 wineboot --init >/dev/null 2>&1
timeout 60 wineserver -w
