#!/usr/bin/env python3
"""What a tmux server with a client attached does for a recording's output
(an asciicast from --record), per step of the show, and the server CPU that
comes to by a cost model of tmux 3.3a on this kind of machine.

tmux writes every non-ASCII cell to the client on its own (ASCII runs go
together), moving the client's cursor first unless the cell follows the last
one written. A move of one column either way, to column 0 of the row or the
next one, or one row up or down in the same column, is a fixed string; any
other move is built from terminfo with a parameter, which is what costs. A
colour sequence goes to the client where a cell's foreground or background
differs from the last cell written.
  cast-tmux-load.py FILE.cast  ->  the counts per step and the estimate

The model's costs are COST_US, in microseconds, fitted to whole-show
replays by tmux-replay.sh: over the whole show the server's CPU measured is
within about 6 % of the estimate; over a single scene it can be a quarter
off.
"""
import json
import re
import sys

COST_US = {
    "frame": 70.0,        # each output event: the read, the parse's set-up, the client's update
    "utf8 cell": 0.65,    # the cell parsed, stored, written to the client
    "ascii cell": 0.03,
    "fixed move": 0.1,    # a client cursor move without a parameter
    "param move": 1.35,   # a client cursor move with a parameter (and the pane's move that made it)
    "colour": 0.63,       # a foreground or background change sent to the client
}

TOKEN = re.compile(r"\x1b\[([0-9;?]*)([@-~])|\x1b(.)|([\x00-\x1f])|(.)", re.S)


class Replay:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.x = self.y = 0
        self.wrap = False
        self.fg = self.bg = 0
        self.client = None  # the client's cursor and colours after the last cell
        self.counts = dict.fromkeys(COST_US, 0)

    def cell(self, ch):
        if self.wrap:
            self.x, self.y, self.wrap = 0, min(self.y + 1, self.height - 1), False
        c = self.counts
        c["utf8 cell" if ord(ch) > 127 else "ascii cell"] += 1
        x, y = self.x, self.y
        if self.client is None:
            c["param move"] += 1
            cfg = cbg = None
        else:
            cx, cy, cfg, cbg = self.client
            if (x, y) != (cx, cy):
                fixed = cx < self.width and (
                    (y == cy and x in (0, cx - 1, cx + 1)) or (x == cx and abs(y - cy) == 1) or
                    (x == 0 and y == cy + 1))
                c["fixed move" if fixed else "param move"] += 1
        c["colour"] += (self.fg != cfg) + (self.bg != cbg)
        self.client = (x + 1, y, self.fg, self.bg)
        if x == self.width - 1:
            self.wrap = True
        else:
            self.x += 1

    def control(self, ch):
        wrapped, self.wrap = self.wrap, False
        if ch == "\r":
            self.x = 0
        elif ch == "\n":
            self.y = min(self.y + 1, self.height - 1)
        elif ch == "\b" and not wrapped:
            self.x = max(self.x - 1, 0)
        elif ch == "\t":
            self.x = min((self.x // 8 + 1) * 8, self.width - 1)

    def sequence(self, params, final):
        n = [int(v) if v else 0 for v in params.split(";")] if params and params[0] != "?" else []
        count = n[0] if n and n[0] else 1
        if final in "ABCDH":
            self.wrap = False
        if final == "C":
            self.x = min(self.x + count, self.width - 1)
        elif final == "D":
            self.x = max(self.x - count, 0)
        elif final == "A":
            self.y = max(self.y - count, 0)
        elif final == "B":
            self.y = min(self.y + count, self.height - 1)
        elif final == "H":
            self.y = (n[0] if n and n[0] else 1) - 1
            self.x = (n[1] if len(n) > 1 and n[1] else 1) - 1
        elif final == "m":
            for v in n or [0]:
                if v == 0:
                    self.fg = self.bg = 0
                elif 30 <= v <= 37 or 90 <= v <= 97:
                    self.fg = v
                elif 40 <= v <= 47 or 100 <= v <= 107:
                    self.bg = v

    def feed(self, text):
        self.counts["frame"] += 1
        for m in TOKEN.finditer(text):
            params, final, esc, control, ch = m.groups()
            if ch is not None:
                self.cell(ch)
            elif control is not None:
                self.control(control)
            elif esc is not None:
                if esc == "M":
                    self.y, self.wrap = max(self.y - 1, 0), False
            else:
                self.sequence(params, final)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        header = json.loads(f.readline())
        replay = Replay(header["width"], header["height"])
        last = 0.0
        for line in f:
            t, kind, text = json.loads(line)
            if kind == "o":
                replay.feed(text)
                last = t
    steps = max(round(last * 60), 1)
    counts = replay.counts
    print(" ".join(f"{k.replace(' ', '-')}s/step {v / steps:.1f}" for k, v in counts.items() if k != "frame"))
    cpu = sum(COST_US[k] * v for k, v in counts.items()) / 1e6 / max(last, 1e-9)
    print(f"model: tmux server {100 * cpu:.2f} % of a core with a client attached")


main()
