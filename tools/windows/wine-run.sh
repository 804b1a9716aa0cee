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
# Now and then (about once in a thousand runs of the suite's tests) Wine itself fails: it ends a
# program at once, having printed nothing, where any run of ours prints something, or its loader
# stops on "Inconsistency detected by ld.so" as the process goes. Such a run is tried again, at
# most twice, and said; any other run keeps its verdict.
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2 3; do
  set +e
  wine "$@" 2>"$err" | tee "$out"
  status=${PIPESTATUS[0]}
  set -e
  ((status != 0)) || break
  if [[ ! -s $out && ! -s $err ]]; then
    echo "wine-run: $1 ended with status $status before printing anything: Wine did not start it (try $attempt of 3)" >&2
  elif grep -q 'Inconsistency detected by ld.so' "$err" "$out"; then
    echo "wine-run: Wine's loader failed as $1 ended (status $status; try $attempt of 3)" >&2
  else
    break
  fi
done
cat "$err" >&2
exit "$status"
