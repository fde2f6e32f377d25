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
# 1/70 of libcaca's instructions in both colour modes. VT_COMPARE_OPS
# limits the sides measured (default: all of them).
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
ops=${VT_COMPARE_OPS:-convert full16 fulltc diff16 difftc caca chafa16 chafatc}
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
# Ratios for the sides measured (0: not measured).
awk -v caca="${ir[caca]:-0}" -v c16="${ir[diff16]:-0}" -v ctc="${ir[difftc]:-0}" -v conv="${ir[convert]:-0}" \
    -v f16="${ir[full16]:-0}" -v ftc="${ir[fulltc]:-0}" -v ch16="${ir[chafa16]:-0}" -v chtc="${ir[chafatc]:-0}" '
function line(name, ours, peer, label) {
  if (ours == 0) return
  printf "%-28s %.1f instructions a cell", name, ours / 4000
  if (caca > 0) printf "; libcaca / ours = %.1f", caca / ours
  if (peer > 0) printf ", %s / ours = %.0f", label, peer / ours
  printf "\n"
}
BEGIN {
  line("Convert + diff, 16 colours:", c16, ch16, "chafa")
  line("Convert + diff, truecolor:", ctc, chtc, "chafa")
  if (conv > 0) {
    line("Convert + full, 16 colours:", f16 ? conv + f16 : 0, 0, "")
    line("Convert + full, truecolor:", ftc ? conv + ftc : 0, 0, "")
  }
}'
if [ "${VT_COMPARE_CHECK:-0}" = 1 ]; then
  for op in diff16 difftc caca; do
    [ -n "${ir[$op]:-}" ] || { echo "compare-callgrind: the check needs $op measured" >&2; exit 1; }
  done
  # The colour groups cost some 31.6 instructions a cell (80 times fewer
  # than libcaca); the bound leaves room for noise between compilers.
  min_ratio=70
  [ $((ir[diff16] * min_ratio)) -le "${ir[caca]}" ] && [ $((ir[difftc] * min_ratio)) -le "${ir[caca]}" ]
fi
