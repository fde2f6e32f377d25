#!/usr/bin/env bash
# End-to-end run of the real program in a detached tmux session.
#   tmux_e2e.sh SHOW_DIR escape|sigint|sigterm|error|nomusic|badmodule|nodevice|nogfx|
#               quit|pause|arrows|seek
# Starts the program from a copy of the show folder in an 80 by 52 pane,
# waits for "Loading..." and for the frame rate in the title (the main loop
# runs; for "escape" also the 80 by 50 console showing moving frames), ends
# it with Escape, Ctrl-C or SIGTERM, or breaks the copy so start-up stops:
# "error" takes the pictures away (the report must be readable), "nomusic"
# the module and "badmodule" fills it with noise ("Could not load the
# music." stays on screen), "nodevice" names a sound driver that does not
# exist ("Failed to initialize sound device"), "nogfx" takes the gfx folder
# ("Could not load vorthalune.gfx!"); each of these failures exits with 1.
# The player's keys: "quit" ends the show with q (status 0); "pause" checks
# that Space stops the picture (two captures 1 s apart are equal) and Space
# again starts it; "arrows" that arrow keys, with and without modifiers,
# never end the show; "seek" reads the position from the title: paused,
# Right five times moves it 50 s on and Left five times back to the same
# second; playing, the same ten keys leave it no further on than the time
# they took (the title counts whole seconds). These three end with Escape.
# Then it checks that the terminal is as before:
# the same stty modes, the normal screen with its earlier rows unchanged,
# the cursor visible, and the exit status of the way it ended.
set -euo pipefail
show=$1
mode=$2
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

work=$(mktemp -d)
sock="vt-e2e-$$-$mode"
cleanup() {
  tmux -L "$sock" kill-server 2>/dev/null || true
  sleep 0.2
  rm -rf "$work"
}
trap cleanup EXIT
cp -r "$show" "$work/show"
case $mode in
  error) rm -f "$work/show/gfx/"*.tga ;;
  nomusic) rm -f "$work/show/vorthalune.it" ;;
  badmodule) head -c 4096 /dev/urandom >"$work/show/vorthalune.it" ;;
  nogfx) rm -rf "$work/show/gfx" ;;
esac

t() { tmux -L "$sock" "$@"; }
fail() {
  echo "FAIL ($mode): $*"
  echo "--- pane:"
  t capture-pane -p -N 2>/dev/null || true
  exit 1
}
# wait_for DESCRIPTION COMMAND...: polls for up to 30 s.
wait_for() {
  local what=$1
  shift
  for _ in $(seq 300); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  fail "timed out waiting for $what"
}
pane_has() { t capture-pane -p -N | grep -qF -- "$1"; }
title_has() { t display -p '#{pane_title}' | grep -qF -- "$1"; }
flag_is() { [ "$(t display -p "#{$1}")" = "$2" ]; }

t -f /dev/null new-session -d -s "$sock" -x 80 -y 52 \
  "env -i HOME=$work PATH=/usr/bin:/bin TERM=screen PS1='$ ' bash --norc --noprofile"
t set -sg escape-time 10
driver=dummy
[ "$mode" = nodevice ] && driver=no-such-driver
t send-keys "cd $work/show; export SDL_AUDIODRIVER=$driver" Enter
t send-keys "clear; stty -a > ../stty.before && echo READY" Enter
wait_for "the shell" pane_has READY
sleep 0.2
before=$(t capture-pane -p -e -N)
prompt_row=$(t display -p '#{cursor_y}')
title_before=$(t display -p '#{pane_title}')

# The music needs a sound device; the dummy driver stands in for one. The
# commands stay shorter than a line so the screen rows are easy to compare.
# Ctrl-C reaches the whole foreground group, so a shell that survives it
# (a trap, not an ignored signal: the program must not inherit that)
# reports the status.
# Without the module (a build without the music) the show plays silently.
prog=./vorthalune
[ -e "$show/vorthalune.it" ] || prog="./vorthalune --no-sound"
case $mode in
  sigterm) run="sh -c 'echo \$\$ > ../pid; exec $prog'; echo EXIT=\$?" ;;
  sigint) run="bash -c 'trap : INT; $prog; echo EXIT=\$?'" ;;
  *) run="$prog; echo EXIT=\$?" ;;
esac
# The loading text may be on screen for a moment only: look for it in
# everything the pane receives.
t pipe-pane -o "cat >> $work/pane.log"
t send-keys "$run" Enter

wait_for "Loading..." grep -qF "Loading..." "$work/pane.log"
case $mode in
  error|nomusic|badmodule|nodevice|nogfx) ;;
  *)
    wait_for "the frame rate in the title" title_has "FPS: "
    flag_is alternate_on 1 || fail "the program does not use the alternate screen"
    sleep 0.5
    ;;
esac

# The show: the title is the title text and a whole number; the 80 by 50
# console sits in the middle of the 52 rows (the first and last blank),
# its rows carry the frame's colours and characters, and the picture moves.
# (The opening starts on a black screen: wait for its first glyphs.)
console_rows() { t capture-pane -p "$@" -N | sed -n '2,51p'; }
has_picture() {
  [ "$(console_rows | tr -d ' \n' | wc -m)" -ge 20 ] && [ "$(console_rows -e | grep -c $'\e\\[[0-9;]*m')" -ge 10 ]
}
if [ "$mode" = escape ]; then
  title=$(t display -p '#{pane_title}')
  [[ $title =~ ^Vorthalune\ \ \ \ FPS:\ [0-9]+$ ]] || fail "title '$title'"
  wait_for "a coloured picture in the console" has_picture
  first=$(t capture-pane -p -e -N)
  t capture-pane -p -N > "$work/plain"
  [ "$(wc -l < "$work/plain")" = 52 ] || fail "the pane is not 52 rows"
  for row in 1 52; do
    [ -z "$(sed -n "${row}p" "$work/plain" | tr -d ' ')" ] || fail "row $row is outside the console but not blank"
  done
  sleep 0.5
  [ "$(t capture-pane -p -e -N)" != "$first" ] || fail "the picture does not move"
fi

# The player's keys, on a moving picture.
screen() { t capture-pane -p -e -N; }
running() { flag_is alternate_on 1 && title_has "FPS: "; }
# The title's position in seconds ("2:47 / 5:10" gives 167), empty without one.
title_place() {
  t display -p '#{pane_title}' | sed -n 's|.*FPS: [0-9]*    \([0-9]*\):\([0-9][0-9]\) / [0-9]*:[0-9][0-9]    T.*|\1 \2|p' |
    { read -r m s && echo $((10#$m * 60 + 10#$s)); } || true
}
place_is() { [ "$(title_place)" = "$1" ]; }
case $mode in
  pause|arrows|seek) wait_for "a coloured picture in the console" has_picture ;;
esac
case $mode in
  pause)
    t send-keys Space
    sleep 0.3
    paused=$(screen)
    sleep 1
    [ "$(screen)" = "$paused" ] || fail "the picture moves while paused"
    t send-keys Space
    sleep 0.5
    [ "$(screen)" != "$paused" ] || fail "the picture does not move after Space again"
    ;;
  arrows)
    t send-keys Left Right Up Down C-Left C-Right S-Right
    sleep 1
    running || fail "an arrow key ended the show"
    ;;
  seek)
    sleep 1
    t send-keys Space
    wait_for "the position in the paused title" title_has " / "
    p0=$(title_place)
    [ -n "$p0" ] || fail "no position in the title: $(t display -p '#{pane_title}')"
    t send-keys Right Right Right Right Right
    wait_for "the position 50 s on" place_is $((p0 + 50))
    t send-keys Left Left Left Left Left
    wait_for "the position back at ${p0} s" place_is "$p0"
    t send-keys Space
    start=$(date +%s%N)
    t send-keys Right Right Right Right Right Left Left Left Left Left
    sleep 1.5
    t send-keys Space
    took=$((($(date +%s%N) - start + 999999999) / 1000000000))
    sleep 0.3
    p1=$(title_place)
    [ -n "$p1" ] || fail "no position in the title after Space"
    if [ "$p1" -lt "$p0" ] || [ "$p1" -gt $((p0 + took + 1)) ]; then
      fail "after ten seeks at ${p0} s and ${took} s the show is at ${p1} s"
    fi
    ;;
esac

case $mode in
  error|nomusic|badmodule|nodevice|nogfx) expected=1 ;;
  escape|pause|arrows|seek) t send-keys Escape; expected=0 ;;
  quit) t send-keys q; expected=0 ;;
  sigint) t send-keys C-c; expected=130 ;;
  sigterm) kill -TERM "$(cat "$work/pid")"; expected=143 ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
# (The command line itself holds "EXIT=": wait for the line the shell prints.)
exit_shown() { t capture-pane -p -N | grep -q '^EXIT=[0-9]'; }
wait_for "the program to end" exit_shown
status=$(t capture-pane -p -N | sed -n 's/^EXIT=\([0-9]*\).*/\1/p' | tail -1)
[ "$status" = "$expected" ] || fail "exit status $status, expected $expected"
case $mode in
  error) t capture-pane -p -N | grep -q "^vorthalune: " || fail "no readable error report" ;;
  nomusic|badmodule) pane_has "Could not load the music." || fail "the music message is not on the screen" ;;
  nodevice) pane_has "Failed to initialize sound device" || fail "the sound device message is not on the screen" ;;
  nogfx) pane_has "Could not load vorthalune.gfx!" || fail "the archive message is not on the screen" ;;
esac
[ "$(t display -p '#{pane_title}')" = "$title_before" ] || fail "title not given back: $(t display -p '#{pane_title}')"

t send-keys "stty -a > ../stty.after && echo DONE" Enter
wait_for "stty" pane_has DONE
diff "$work/stty.before" "$work/stty.after" || fail "terminal modes changed"
flag_is alternate_on 0 || fail "still on the alternate screen"
flag_is cursor_flag 1 || fail "cursor left hidden"
flag_is insert_flag 0 || fail "insert mode left on"
flag_is keypad_cursor_flag 0 || fail "cursor keys left in application mode"
after=$(t capture-pane -p -e -N)
# Everything above the command line is as it was.
if [ "$(head -n "$prompt_row" <<<"$before")" != "$(head -n "$prompt_row" <<<"$after")" ]; then
  fail "the screen above the command changed"
fi
# The command line itself is still there, unchanged.
cmdline=$(sed -n "$((prompt_row + 1))p" <<<"$after")
case $cmdline in
  *"$run") ;;
  *) fail "command line overwritten: $cmdline" ;;
esac
echo "PASS ($mode)"
