#!/usr/bin/env bash
# The performance figures of the whole show in one run, against the
# previous program (main's HEAD, or a given commit) built from a git
# worktree at the start:
#   - --record of the whole show (seed 1): terminal bytes and escape
#     sequences per step in 16 colours and truecolor (cast-stats.py), and
#     whether the screens look the same after every moment (cast_screens);
#   - the tmux server's CPU in an 80 by 52 pane with a client attached,
#     the whole show at default pacing, both programs side by side;
#   - the whole show recorded headless, best of three, in seconds and as a
#     fraction of its 310.55 s, and its peak resident memory;
#   - start-up instructions under callgrind (--record --steps 1);
#   - Convert + diff against libcaca (compare-callgrind.sh).
#   scripts/perf/show-figures.sh [--quick] [--base COMMIT | --base-show DIR] [BUILD_DIR]
# --quick leaves out the tmux part (which plays the show twice, side by
# side, in real time: about 6 minutes). --base-show takes an already built
# show folder for the previous program instead of building one.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
quick=0 base=main base_show=""
while [ $# -gt 0 ]; do
  case $1 in
    --quick) quick=1 ;;
    --base) base=$2; shift ;;
    --base-show) base_show=$(cd "$2" && pwd); shift ;;
    *) break ;;
  esac
  shift
done
build=$(cd "${1:-$root/build}" && pwd)
show=$build/show
work=$(mktemp -d)
cleanup() {
  for s in "${sockets[@]:-}"; do [ -n "$s" ] && tmux -L "$s" kill-server 2>/dev/null; done
  if [ -d "$work/base" ]; then git -C "$root" worktree remove --force "$work/base" || true; fi
  rm -rf "$work"
}
sockets=()
trap cleanup EXIT

if [ -z "$base_show" ]; then
  commit=$(git -C "$root" rev-parse "$base")
  echo "previous program: $commit, building it in a worktree"
  git -C "$root" worktree add --detach "$work/base" "$commit" >/dev/null 2>&1
  (cd "$work/base" && ./scripts/build -DVT_BUILD_TESTS=OFF -DVT_BUILD_BENCH=OFF >"$work/base-build.log" 2>&1) ||
    { tail -20 "$work/base-build.log"; exit 1; }
  base_show=$work/base/build/show
fi

record() {  # record SHOW_DIR OUT COLOURS
  (cd "$1" && ./vorthalune --record "$2" --colors "$3" --seed 1 --title Vorthalune >/dev/null 2>&1)
}

echo "== terminal output of --record, whole show, seed 1"
for colours in 16 truecolor; do
  record "$base_show" "$work/before-$colours.cast" "$colours"
  record "$show" "$work/after-$colours.cast" "$colours"
  echo "$colours colours, before: $(python3 "$root/scripts/perf/cast-stats.py" "$work/before-$colours.cast")"
  echo "$colours colours, after:  $(python3 "$root/scripts/perf/cast-stats.py" "$work/after-$colours.cast")"
  if [ -x "$build/bench/console/cast_screens" ]; then
    echo "$colours colours, replayed in libvterm: $("$build/bench/console/cast_screens" \
      "$work/before-$colours.cast" "$work/after-$colours.cast" || true)"
  fi
  rm -f "$work/before-$colours.cast" "$work/after-$colours.cast"
done

if [ "$quick" = 0 ]; then
  echo "== tmux server CPU, 80x52 pane with a client attached, whole show at default pacing"
  # One server per program, both at once; each pane's client a pty of the
  # pane's size whose output is read and dropped.
  play() {  # play SOCKET NAME SHOW_DIR
    local sock=$1
    shift
    tmux -L "$sock" -f /dev/null new-session -d -s perf -x 80 -y 52 \
      "cd '$2' && SDL_AUDIODRIVER=dummy ./vorthalune --seed 1 2>/dev/null; touch '$work/$1.done'; exec sleep 3600"
    tmux -L "$sock" set -g status off
    python3 "$root/scripts/perf/tmux-client.py" "$sock" perf "$work/$1.done" >/dev/null 2>&1 &
  }
  ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
  sb="vtfig$$before" sa="vtfig$$after"
  sockets+=("$sb" "$sa")
  play "$sb" before "$base_show"
  play "$sa" after "$show"
  pb=$(tmux -L "$sb" display-message -p '#{pid}')
  pa=$(tmux -L "$sa" display-message -p '#{pid}')
  tb=$(ticks "$pb") ta=$(ticks "$pa") t0=$(date +%s.%N)
  while [ ! -e "$work/before.done" ] || [ ! -e "$work/after.done" ]; do
    [ -e "$work/before.done" ] && [ -z "${eb:-}" ] && eb=$(ticks "$pb") && tbe=$(date +%s.%N)
    [ -e "$work/after.done" ] && [ -z "${ea:-}" ] && ea=$(ticks "$pa") && tae=$(date +%s.%N)
    sleep 1
  done
  now=$(date +%s.%N)
  eb=${eb:-$(ticks "$pb")} ea=${ea:-$(ticks "$pa")} tbe=${tbe:-$now} tae=${tae:-$now}
  wait
  awk -v b=$((eb - tb)) -v a=$((ea - ta)) -v db="$tbe" -v da="$tae" -v t0="$t0" -v hz="$(getconf CLK_TCK)" 'BEGIN {
    cb = 100 * b / hz / (db - t0); ca = 100 * a / hz / (da - t0)
    printf "tmux server: before %.2f %% of a core, after %.2f %% (after / before %.2f)\n", cb, ca, ca / cb }'
fi

echo "== the whole show recorded headless (16 colours), best of three"
best=""
for _ in 1 2 3; do
  /usr/bin/time -f '%e %M' -o "$work/time.txt" bash -c "cd '$show' && ./vorthalune --record '$work/h.cast' --colors 16 --seed 1 >/dev/null 2>&1"
  read -r seconds rss <"$work/time.txt"
  if [ -z "$best" ] || awk -v s="$seconds" -v b="$best" 'BEGIN { exit !(s < b) }'; then best=$seconds; best_rss=$rss; fi
done
awk -v s="$best" -v r="$best_rss" 'BEGIN {
  printf "headless: %.2f s, %.4f of the show'"'"'s 310.55 s (%.0f times real time); peak resident %.1f MiB\n",
    s, s / 310.55, 310.55 / s, r / 1024 }'

echo "== start-up instructions (callgrind, --record --steps 1)"
(cd "$show" && valgrind --tool=callgrind --callgrind-out-file="$work/cg.start" ./vorthalune --record "$work/s.cast" \
  --steps 1 --colors 16 --seed 1 >/dev/null 2>"$work/start.log")
echo "start-up: $(sed -n 's/.*I *refs: *\([0-9,]*\).*/\1/p' "$work/start.log" | tr -d ,) instructions"

echo "== Convert + diff against libcaca (callgrind)"
VT_COMPARE_OPS="diff16 difftc caca" "$root/scripts/perf/compare-callgrind.sh" "$build"
