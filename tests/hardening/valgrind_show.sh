#!/usr/bin/env bash
# The show under valgrind memcheck, from a copy of the show folder:
#   valgrind_show.sh SHOW_DIR headless|terminal
# headless: 3000 steps recorded offline without sound (the opening, the
# title and the first cloud scene); terminal: 600 steps on a terminal
# (script(1) gives it one) with the soundtrack on SDL's dummy driver, so the
# terminal host, the encoder and the audio thread are checked too. Fails on
# any invalid access or use of uninitialised memory, on any leak at exit
# (definite, indirect or possible), or when the program fails. Prints the
# time the run took.
set -euo pipefail
show=$1
mode=$2
command -v valgrind >/dev/null || { echo "valgrind is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$show" "$work/show"
cd "$work/show"
export SDL_AUDIODRIVER=dummy HOME="$work"
vg=(valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite,indirect,possible
    --error-exitcode=99 --log-file="$work/valgrind.log")
start=$(date +%s.%N)
case $mode in
  headless) "${vg[@]}" ./vorthalune --record "$work/show.cast" --steps 3000 --no-sound --seed 1 \
              >"$work/out.txt" 2>&1 || status=$? ;;
  terminal) TERM=xterm-256color script -qec "$(printf '%q ' "${vg[@]}") ./vorthalune --steps 600 --seed 1" /dev/null \
              </dev/null >"$work/out.txt" 2>&1 || status=$? ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
status=${status:-0}
seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
if [ "$status" -ne 0 ] || ! grep -q "ERROR SUMMARY: 0 errors" "$work/valgrind.log"; then
  echo "valgrind ($mode): status $status"
  grep -A30 "Invalid\|uninitialised\|lost in loss record\|ERROR SUMMARY" "$work/valgrind.log" | head -80
  exit 1
fi
if [ "$mode" = terminal ] && ! grep -q '\[?1049l' "$work/out.txt"; then
  echo "valgrind ($mode): the program did not give the terminal back"
  exit 1
fi
grep -E "definitely lost|indirectly lost|possibly lost|still reachable|total heap usage" "$work/valgrind.log" | sed 's/^==[0-9]*== */  /'
printf 'valgrind (%s): clean in %.1f s\n' "$mode" "$seconds"
