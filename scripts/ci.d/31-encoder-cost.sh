#!/usr/bin/env bash
# What the show pays per frame to reach the terminal: Convert plus the
# diff encoding must stay within 1/70 of libcaca's dither plus UTF-8
# export of the same frames, in both colour modes, counted in
# instructions under callgrind (chafa, much slower, is left to the full
# comparison script).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
VT_COMPARE_OPS="diff16 difftc caca" VT_COMPARE_CHECK=1 "$root/scripts/perf/compare-callgrind.sh" "$root/build"
