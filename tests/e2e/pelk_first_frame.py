#!/usr/bin/env python3
"""Records the bytes a program sends for its first screen: the program runs
alone in a pseudo-terminal of 80x25 (no tmux in between), the first screen is
complete when `until` has been sent and the output has then been quiet for
0.3 s; then F10 ends the program. The bytes kept end with the synchronized
update (CSI ? 2026 l) that holds `until`, when the program sends one.

  pelk_first_frame.py OUT [-d DIR] [-u TEXT] [-e VAR=value]... [-x VAR]... -- PROGRAM [ARGS...]

OUT gets the bytes of the first screen. TERM=xterm-256color and LC_ALL=C.UTF-8
are set, TMUX, STY and XTERM_VERSION removed; -e sets more, -x removes more.
The default for -u is "Browse" (the key bar, the last thing of the screen).
Used by tests/e2e/pelk_xterm_rep_test.sh and bench/pelk_vs_abook.py.
"""
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time

QUIET = 0.3
F10 = b"\x1b[21~"
SYNC_START = b"\x1b[?2026h"
SYNC_END = b"\x1b[?2026l"


def _read(fd, timeout):
    """Bytes from the terminal within timeout; b"" when nothing came, None at its end."""
    ready, _, _ = select.select([fd], [], [], timeout)
    if not ready:
        return b""
    try:
        return os.read(fd, 65536) or None
    except OSError:  # EIO: every writer of the terminal is gone
        return None


def first_frame(argv, cwd, env_set=None, env_unset=(), until=b"Browse", timeout=30.0, rows=25, cols=80):
    """The bytes until the first screen is complete, and the program's exit code after F10."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("TMUX", "STY", "XTERM_VERSION", *env_unset)}
    env.update(TERM="xterm-256color", LC_ALL="C.UTF-8")
    env.update(env_set or {})
    pid, fd = pty.fork()
    if pid == 0:
        try:
            # The size before the program looks at it.
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
            os.chdir(cwd)
            os.execvpe(argv[0], argv, env)
        finally:
            os._exit(127)
    data = b""
    try:
        deadline = time.monotonic() + timeout
        while until not in data:
            if time.monotonic() > deadline:
                raise RuntimeError(f"no {until!r} after {timeout:.0f} s; the end of the output: {data[-400:]!r}")
            piece = _read(fd, 0.1)
            if piece is None:
                raise RuntimeError(f"the program ended before {until!r}; the end of the output: {data[-400:]!r}")
            data += piece
        while True:
            piece = _read(fd, QUIET)
            if piece is None:
                raise RuntimeError("the program ended on its first screen")
            # Quiet, and the synchronized update that holds `until` (if the
            # program sends them) has ended: the screen is complete.
            if not piece and (SYNC_START not in data or data.find(SYNC_END, data.find(until)) >= 0):
                break
            data += piece
            if time.monotonic() > deadline:
                raise RuntimeError("the output did not settle")
        os.write(fd, F10)
        # The frame ends with the end of the synchronized update that holds
        # `until`; what follows (a clock tick) belongs to later frames.
        end_of_update = data.find(SYNC_END, data.find(until))
        if end_of_update >= 0:
            data = data[:end_of_update + len(SYNC_END)]
        # Drain the terminal until the program has gone: a full terminal
        # would keep it from ending.
        end = time.monotonic() + 10
        while time.monotonic() < end:
            _read(fd, 0.05)
            done, status = os.waitpid(pid, os.WNOHANG)
            if done:
                pid = 0
                return data, os.waitstatus_to_exitcode(status)
        raise RuntimeError("the program did not end after F10")
    finally:
        if pid:
            try:
                os.kill(pid, 9)
                os.waitpid(pid, 0)
            except (ProcessLookupError, ChildProcessError):
                pass
        os.close(fd)


def main():
    args = sys.argv[1:]
    if len(args) < 3 or "--" not in args:
        sys.exit(__doc__)
    out = args.pop(0)
    cwd, until, env_set, env_unset = ".", b"Browse", {}, []
    while args and args[0] != "--":
        if len(args) < 2:
            sys.exit(__doc__)
        opt, value = args[0], args[1]
        args = args[2:]
        if opt == "-d":
            cwd = value
        elif opt == "-u":
            until = value.encode()
        elif opt == "-e":
            k, _, v = value.partition("=")
            env_set[k] = v
        elif opt == "-x":
            env_unset.append(value)
        else:
            sys.exit(f"unknown option {opt}")
    argv = args[1:]
    if not argv:
        sys.exit(__doc__)
    try:
        data, code = first_frame(argv, cwd, env_set, env_unset, until)
    except RuntimeError as e:
        sys.exit(f"{argv[0]}: {e}")
    with open(out, "wb") as f:
        f.write(data)
    if code != 0:
        sys.exit(f"{argv[0]} ended with {code} after F10")


if __name__ == "__main__":
    main()
