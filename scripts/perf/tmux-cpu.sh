#!/usr/bin/env bash
# Plays the show in a detached tmux pane of 80x52 at --max-fps 60 (dummy
# audio) and reports the program's CPU time over its running time, and the
# tmux server's. A manual check: the whole show takes its 310 s.
#   scripts/perf/tmux-cpu.sh [SHOW_DIR] [extra program options...]
# SHOW_DIR defaults to build/show. Prints one summary line.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
show=${1:-$root/build/show}
shift || true
work=$(mktemp -d)
sock="vtperf$$"
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$show"
tmux -L "$sock" -f /dev/null new-session -d -s perf -x 80 -y 52 \
  "SDL_AUDIODRIVER=dummy /usr/bin/time -f '%e %U %S' -o '$work/time.txt' ./vorthalune --max-fps 60 --seed 1 $*; tmux -L $sock wait-for -S done"
server=$(tmux -L "$sock" display-message -p '#{pid}')
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
start=$(ticks "$server")
tmux -L "$sock" wait-for done
end=$(ticks "$server")
hz=$(getconf CLK_TCK)
read -r elapsed user sys <"$work/time.txt"
awk -v e="$elapsed" -v u="$user" -v s="$sys" -v t=$((end - start)) -v hz="$hz" 'BEGIN {
  printf "program: %.1f s running, %.2f s user + %.2f s system = %.1f %% of a core; tmux server: %.1f %% of a core\n",
    e, u, s, 100 * (u + s) / e, 100 * t / hz / e }'
