#!/usr/bin/env bash
# Builds the archive reader's libFuzzer target with clang in the shared
# fuzz build folder and runs it for about a minute from the seed corpus.
# Crash inputs are kept in build-fuzz/artifacts-archive/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
build=build-fuzz
seconds=${VT_FUZZ_SECONDS:-60}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVT_BUILD_FUZZ=ON -DVT_BUILD_TESTS=OFF -DVT_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_archive >"$build/build-fuzz_archive.log" 2>&1 || { tail -40 "$build/build-fuzz_archive.log" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts="$build/artifacts-archive"
mkdir -p "$artifacts"
# New inputs go to the scratch folder; the committed seeds stay as they are.
scripts/lib/run-fuzzer archive "$build/fuzz/archive/fuzz_archive" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$work" fuzz/archive/corpus
