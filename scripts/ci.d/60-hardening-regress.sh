#!/usr/bin/env bash
# Replays the fuzzers' seed corpora and the inputs their long runs found
# (tests/hardening/regress/) once each through the sanitized fuzz targets
# of the shared fuzz build folder: any AddressSanitizer or
# UndefinedBehaviorSanitizer report fails the step.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
build=${VT_FUZZ_BUILD:-build-fuzz}

VT_FUZZ_BUILD=$build scripts/lib/fuzz-build fuzz_archive fuzz_images fuzz_song

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
log=$(mktemp)
trap 'rm -f "$log"' EXIT
total=0
for target in archive images song; do
  files=(fuzz/"$target"/corpus/* tests/hardening/regress/"$target"/*)
  if ! "$build/fuzz/$target/fuzz_$target" -rss_limit_mb=1024 "${files[@]}" >"$log" 2>&1; then
    echo "regression replay: fuzz_$target failed" >&2
    grep -v '^Running: \|^Executed ' "$log" | tail -40 >&2
    exit 1
  fi
  count=$(grep -c '^Executed ' "$log")
  if [ "$count" -ne "${#files[@]}" ]; then
    echo "regression replay: fuzz_$target ran $count of ${#files[@]} inputs" >&2
    exit 1
  fi
  total=$((total + count))
done
echo "regression replay: $total inputs clean under the sanitizers"
