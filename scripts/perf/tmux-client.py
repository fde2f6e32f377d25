#!/usr/bin/env python3
"""A tmux client attached to a session from a pty of 80 by 52 cells, its
output read and dropped, until a file exists (read with a timeout: once the
show ends the client writes nothing more).
  tmux-client.py SOCKET SESSION DONE_FILE
"""
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time

socket, session, done = sys.argv[1:4]
pid, fd = pty.fork()
if pid == 0:
    os.execvp("tmux", ["tmux", "-L", socket, "attach", "-t", session])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 52, 80, 0, 0))
while not os.path.exists(done):
    try:
        if select.select([fd], [], [], 0.5)[0]:
            os.read(fd, 65536)
    except OSError:
        time.sleep(0.1)
os.kill(pid, 9)
