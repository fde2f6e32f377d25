#!/usr/bin/env bash
# Plays the show in a detached tmux pane of 80x52 with the dummy audio
# driver (no sound card needed) and the given program options (none: the
# default pacing, one frame per process step), then reports the program's
# CPU time over its running time, the tmux server's, and the frame rate in
# the pane's title sampled every few seconds. A manual check: the whole
# show takes its 310 s.
#   scripts/perf/tmux-cpu.sh [SHOW_DIR] [program options...]
# SHOW_DIR defaults to build/show. VT_SAMPLE_SECONDS sets the sampling
# interval (default 5). Prints the samples, then one summary line each.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
show=$root/build/show
if [ $# -gt 0 ] && [ -d "$1" ]; then
  show=$1
  shift
fi
interval=${VT_SAMPLE_SECONDS:-5}
work=$(mktemp -d)
sock="vtperf$$"
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$show"
tmux -L "$sock" -f /dev/null new-session -d -s perf -x 80 -y 52 \
  "SDL_AUDIODRIVER=dummy /usr/bin/time -f '%e %U %S' -o '$work/time.txt' ./vorthalune --seed 1 $*; touch '$work/done'; exec sleep 3600"
server=$(tmux -L "$sock" display-message -p '#{pid}')
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
start=$(ticks "$server")
while [ ! -e "$work/done" ]; do
  sleep "$interval"
  title=$(tmux -L "$sock" display-message -p '#{pane_title}' 2>/dev/null || true)
  sed -n 's/.*FPS: \([0-9][0-9]*\)$/\1/p' <<<"$title" >>"$work/fps.txt"
done
end=$(ticks "$server")
hz=$(getconf CLK_TCK)
read -r elapsed user sys <"$work/time.txt"
echo "title FPS every $interval s: $(tr '\n' ' ' <"$work/fps.txt")"
sort -n "$work/fps.txt" | awk -v every="$interval" '{ v[NR] = $1; if ($1 >= 59 && $1 <= 61) near++ } END {
  if (NR == 0) { print "no frame rate in the title"; exit }
  printf "title FPS: %d samples, min %d, median %d, max %d; %d of them 60 give or take 1\n",
    NR, v[1], v[int((NR + 1) / 2)], v[NR], near }'
awk -v e="$elapsed" -v u="$user" -v s="$sys" -v t=$((end - start)) -v hz="$hz" 'BEGIN {
  printf "program: %.1f s running, %.2f s user + %.2f s system = %.1f %% of a core; tmux server: %.1f %% of a core\n",
    e, u, s, 100 * (u + s) / e, 100 * t / hz / e }'
