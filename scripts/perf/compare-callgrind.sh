#!/usr/bin/env bash
# The side-by-side comparison in instructions (callgrind is stable on
# shared machines where timings are not): the show's Convert and terminal
# encoding against libcaca and chafa on the same frames of the real show.
#   scripts/perf/compare-callgrind.sh [BUILD_DIR] [FRAMES]
# BUILD_DIR defaults to build; FRAMES (default all 36) limits every side to
# FRAMES frames spread over the show (chafa costs some 1.5e8 instructions a
# frame).
# Prints instructions and bytes per frame and the ratios; with
# VT_COMPARE_CHECK=1 fails unless Convert + diff encoding stays within
# 1/150 of libcaca's instructions in both colour modes.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
frames=${2:-1000}
tool="$build/bench/compare/compare_once"
[ -x "$tool" ] || { echo "compare-callgrind: $tool not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
VT_SHOW_DIR=${VT_SHOW_DIR:-$build/show} "$tool" capture "$work/frames.bin"

declare -A ir bytes
ops="convert full16 fulltc diff16 difftc caca chafa16 chafatc"
for op in $ops; do
  out=$(valgrind --tool=callgrind --collect-atstart=no --toggle-collect=vt_measured_pass \
    --callgrind-out-file="$work/cg.$op" "$tool" "$op" "$work/frames.bin" "$frames" 2>"$work/log.$op")
  read -r _ n b <<<"$out"
  total=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$work/cg.$op")
  # The measured pass runs after warm-up passes over the same frames; the
  # count covers all of them: 2 passes, 3 for the diffs.
  passes=2
  case $op in diff*) passes=3 ;; esac
  ir[$op]=$((total / passes / n))
  bytes[$op]=$((b / n))
  printf '%-8s %12d instructions %8d bytes per frame (%d frames)\n' "$op" "${ir[$op]}" "${bytes[$op]}" "$n"
done
awk -v caca="${ir[caca]}" -v c16="${ir[diff16]}" -v ctc="${ir[difftc]}" -v conv="${ir[convert]}" \
    -v f16="${ir[full16]}" -v ftc="${ir[fulltc]}" -v ch16="${ir[chafa16]}" -v chtc="${ir[chafatc]}" 'BEGIN {
  printf "Convert + diff, 16 colours:  %.1f instructions a cell; libcaca / ours = %.0f, chafa / ours = %.0f\n", c16 / 4000, caca / c16, ch16 / c16
  printf "Convert + diff, truecolor:   %.1f instructions a cell; libcaca / ours = %.0f, chafa / ours = %.0f\n", ctc / 4000, caca / ctc, chtc / ctc
  printf "Convert + full, 16 colours:  %.1f instructions a cell; libcaca / ours = %.0f\n", (conv + f16) / 4000, caca / (conv + f16)
  printf "Convert + full, truecolor:   %.1f instructions a cell; libcaca / ours = %.0f\n", (conv + ftc) / 4000, caca / (conv + ftc)
}'
if [ "${VT_COMPARE_CHECK:-0}" = 1 ]; then
  [ $((ir[diff16] * 150)) -le "${ir[caca]}" ] && [ $((ir[difftc] * 150)) -le "${ir[caca]}" ]
fi
