#!/usr/bin/env python3
"""The terminal's load of an asciicast recording: its output text decoded,
the UTF-8 bytes and the escape sequences (ESC characters) per step of the
show (60 a second, over the time of the last event) and per output event.
  cast-stats.py FILE.cast  ->  "steps S events E bytes/step B esc/step Q"
"""
import json
import sys


def main():
    events = total_bytes = escapes = 0
    last = 0.0
    with open(sys.argv[1], encoding="utf-8") as f:
        f.readline()
        for line in f:
            t, _, text = json.loads(line)
            events += 1
            total_bytes += len(text.encode("utf-8"))
            escapes += text.count("\x1b")
            last = t
    steps = max(round(last * 60), 1)
    print(f"steps {steps} events {events} bytes/step {total_bytes / steps:.0f} "
          f"esc/step {escapes / steps:.0f} bytes/event {total_bytes / max(events, 1):.0f} "
          f"esc/event {escapes / max(events, 1):.0f}")


main()
