#!/usr/bin/env bash
# Builds the picture loaders' libFuzzer target with clang in the shared
# fuzz build folder and runs it for about a minute from the seed corpus.
# Crash inputs are kept in build-fuzz/artifacts-images/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
build=build-fuzz
seconds=${VT_FUZZ_SECONDS:-60}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVT_BUILD_FUZZ=ON -DVT_BUILD_TESTS=OFF -DVT_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_images >"$build/build-fuzz_images.log" 2>&1 || { tail -40 "$build/build-fuzz_images.log" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts="$build/artifacts-images"
mkdir -p "$artifacts"
# New inputs go to the scratch folder; the committed seeds stay as they are.
# 16 KiB is room for real JPEG pictures; -rss_limit_mb keeps a runaway
# allocation from passing unnoticed.
scripts/lib/run-fuzzer images "$build/fuzz/images/fuzz_images" -max_total_time="$seconds" -max_len=16384 -rss_limit_mb=1024 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" fuzz/images/corpus
