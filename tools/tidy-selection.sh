#!/usr/bin/env bash
# Prints the sources of a build's compile_commands.json that clang-tidy checks in this run, one
# absolute path a line: every source that changed since the base (or includes a header that did)
# and a rotating quarter of the rest, picked by the commit count, so that any four commits in a
# row check every file. ZOR_TIDY_ALL=1 picks them all.
#
#   tools/tidy-selection.sh BUILD_DIR [BASE]   (BASE: main, or origin/main in a clone)
set -euo pipefail
build=${1:?usage: tools/tidy-selection.sh BUILD_DIR [BASE]}
base=${2:-}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
slices=4

# clang 14 cannot compile three files that g++ 12 takes: tuples of string and string_view
# compared through libstdc++ 12's operator<=> (the two files of text caches), and lambdas that
# capture structured bindings (C++20, clang 16 on).
skipped='/(platform/sdl/text/sdl_fonts|platform/sdl/text/text_cache|tools/wavegen)\.cpp$'
mapfile -t sources < <(python3 -c '
import json, sys
for entry in json.load(open(sys.argv[1])):
    print(entry["file"])
' "$build/compile_commands.json" | grep -E "^$root/(app|arena|bench|fuzz|media|module1|platform|records|screens|tests|tools)/" |
  grep -Ev "$skipped" | sort -u)

if [[ ${ZOR_TIDY_ALL:-0} == 1 ]]; then
  printf '%s\n' "${sources[@]}"
  exit 0
fi

if [[ -z $base ]]; then
  for candidate in main origin/main; do
    git rev-parse --verify -q "$candidate" >/dev/null && base=$candidate && break
  done
fi
changed=()
if [[ -n $base ]] && git rev-parse --verify -q "$base" >/dev/null; then
  mapfile -t changed < <(git diff --name-only "$(git merge-base "$base" HEAD)" -- '*.cpp' '*.h')
fi
# A changed header counts for every source that names it.
headers=()
for f in "${changed[@]}"; do [[ $f == *.h ]] && headers+=("$f"); done

turn=$(($(git rev-list --count HEAD) % slices))
for source in "${sources[@]}"; do
  relative=${source#"$root"/}
  pick=0
  for f in "${changed[@]}"; do [[ $f == "$relative" ]] && pick=1 && break; done
  if [[ $pick -eq 0 && ${#headers[@]} -gt 0 ]] && grep -qFf <(printf '"%s"\n' "${headers[@]}") "$source"; then
    pick=1
  fi
  if [[ $pick -eq 0 ]] && (($(printf '%s' "$relative" | cksum | cut -d' ' -f1) % slices == turn)); then
    pick=1
  fi
  [[ $pick -eq 1 ]] && printf '%s\n' "$source"
done
exit 0
