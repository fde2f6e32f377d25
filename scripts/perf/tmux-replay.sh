#!/usr/bin/env bash
# Replays a recording's output (an asciicast from --record) into an 80 by
# 52 tmux pane at the recording's own timing, a client attached
# (tmux-client.py), and prints the tmux server's CPU over the replay: the
# tmux figure of show-figures.sh for one encoding of the frames, without
# the program running beside it.
#   scripts/perf/tmux-replay.sh CAST [--no-client] [SPEED]
# SPEED (default 1) divides the recording's times. Only 1 gives the figure
# of the live show: faster replays change how tmux batches its work (the
# whole show at 3 times: a twentieth to a fifth fewer server ticks).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cast=$(realpath "$1")
shift
client=1
if [ "${1:-}" = --no-client ]; then
  client=0
  shift
fi
speed=${1:-1}
work=$(mktemp -d)
sock="vtreplay$$"
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cat >"$work/replay.py" <<'EOF'
import json, os, sys, time
events = []
with open(sys.argv[1], encoding="utf-8") as f:
    f.readline()
    for line in f:
        t, kind, text = json.loads(line)
        if kind == "o":
            events.append((t / float(sys.argv[2]), text.encode("utf-8")))
start = time.monotonic()
for t, data in events:
    wait = start + t - time.monotonic()
    if wait > 0:
        time.sleep(wait)
    view = memoryview(data)
    while view:
        view = view[os.write(1, view):]
EOF
# Raw output: the frames' LFs keep the column, as the program's own
# terminal settings have it.
tmux -L "$sock" -f /dev/null new-session -d -s replay -x 80 -y 52 \
  "sleep 0.5; stty raw -echo -opost; python3 '$work/replay.py' '$cast' '$speed'; touch '$work/done'; exec sleep 3600"
tmux -L "$sock" set -g status off
if [ "$client" = 1 ]; then
  python3 "$root/scripts/perf/tmux-client.py" "$sock" replay "$work/done" >/dev/null 2>&1 &
fi
server=$(tmux -L "$sock" display-message -p '#{pid}')
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
sleep 0.4
t0=$(ticks "$server") w0=$(date +%s.%N)
while [ ! -e "$work/done" ]; do sleep 0.2; done
t1=$(ticks "$server") w1=$(date +%s.%N)
wait
awk -v t=$((t1 - t0)) -v a="$w0" -v b="$w1" -v hz="$(getconf CLK_TCK)" -v s="$speed" -v c="$client" 'BEGIN {
  printf "tmux server (%s): %.2f %% of a core over %.1f s at %s times the recording'"'"'s speed (%d ticks)\n",
    c ? "client attached" : "no client", 100 * t / hz / (b - a), b - a, s, t }'
