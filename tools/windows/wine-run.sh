#!/usr/bin/env bash
# Runs a cross-built program under Wine, in the build's own prefix, with the libraries' DLLs on
# its path and Wine's chatter off. CMake runs tests and build-time generators through it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# Always the build's own prefix: one inherited from the user's WINEPREFIX is never used, nor
# made anew (removed) by --fresh.
export WINEPREFIX=$root/build-win/wine-prefix
# Wine names the user's folders after $USER: a Japanese name, as many players' folders have,
# so that every path the programs meet goes through C:\users\山田\.
export USER=${ZOR_WINE_USER:-山田} LOGNAME=${ZOR_WINE_USER:-山田}
export WINEDEBUG=${WINEDEBUG:--all}
# No .NET or browser engine: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEPATH="${ZOR_WIN_DLLS:-Z:$root/build-win/deps/prefix/bin}${WINEPATH:+;$WINEPATH}"
exec wine "$@"
