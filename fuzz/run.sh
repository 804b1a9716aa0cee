#!/usr/bin/env bash
# Runs the libFuzzer targets: `fuzz/run.sh TARGET [SECONDS]`, or `fuzz/run.sh all [SECONDS]` for
# every target at once. Builds the `fuzz` preset (clang: tools/install-deps.sh --with-fuzz-tools),
# seeds build-fuzz/corpus/TARGET from fuzz/corpus and fuzz/regressions, and leaves any finding
# in build-fuzz/findings/; copy a finding into fuzz/regressions/TARGET/ to keep it as a test.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(ini_text settings_load script media_length)
target=${1:-}
seconds=${2:-600}
if [[ -z "$target" || ! " all ${targets[*]} " =~ " $target " ]]; then
  echo "usage: fuzz/run.sh {all|${targets[*]// /|}} [SECONDS]" >&2
  exit 2
fi

tools/install-deps.sh --with-fuzz-tools
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-6}"
# The script target plays the game's media from its own folder, as the driver does.
for f in snd.wav boo.wav music1.mid; do if [[ -f build/$f ]]; then cp build/"$f" build-fuzz/; fi; done

seed() {
  local name=$1 dir=build-fuzz/corpus/$1
  mkdir -p "$dir"
  case $name in
    ini_text | settings_load) cp fuzz/corpus/settings/* "$dir/" ;;
    script) cp fuzz/corpus/script/* "$dir/" ;;
    media_length) fuzz/media_seeds.sh "$dir" build ;;
  esac
  if [[ -d fuzz/regressions/$name ]]; then cp fuzz/regressions/"$name"/* "$dir/" 2>/dev/null || true; fi
}

run() {
  local name=$1
  seed "$name"
  mkdir -p build-fuzz/findings
  echo "fuzz_$name: $seconds s, log in build-fuzz/fuzz_$name.log"
  build-fuzz/fuzz_"$name" -max_total_time="$seconds" -max_len=65536 -timeout=30 \
    -artifact_prefix=build-fuzz/findings/"$name"- build-fuzz/corpus/"$name" \
    >build-fuzz/fuzz_"$name".log 2>&1
  local status=$?
  grep -E '^(Done|#[0-9]+ +DONE)' build-fuzz/fuzz_"$name".log | tail -1 || true
  return $status
}

if [[ $target == all ]]; then
  pids=()
  for t in "${targets[@]}"; do run "$t" & pids+=($!); done
  status=0
  for p in "${pids[@]}"; do wait "$p" || status=1; done
  exit $status
fi
run "$target"
