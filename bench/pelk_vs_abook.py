#!/usr/bin/env python3
"""Pelk side by side with abook on the same people, in tmux at 80x25.

Both programs get the same generated 9999 people (Pelk's data file and an
abook address book made by pelk_data_9999.py). Each round runs Pelk and abook
one after the other (the order alternates), and the table gives the median
of the per-round ratios, so that a loaded machine slows both alike:

  - start until the counter and the key bar show,
  - start until the screen is complete (Pelk: row 1's date and clock too),
  - start -> quit without changes (abook: Q, quit without saving): the time
    until the complete screen plus the time from the quit keys to the end,
  - bytes sent until the first screen is complete,
  - Pelk only: the same bytes in xterm itself (XTERM_VERSION set, Pelk alone
    in a pty, no tmux between; recorded as tests/e2e/pelk_first_frame.py does
    for the xterm test), where runs of UTF-8 characters go out as REP too,
  - bytes sent for one Down key,
  - peak memory from start to quit (maximum resident set),

then the same kind of table for Pelkbday against `abook --mutt-query`.

The start is a line through a FIFO that the pane's shell waits on, and the
pane's output is recorded with the time each piece arrives, so the times are
those of the screen itself, not of the bench polling the pane.

  PELK_BIN=build/bin bench/pelk_vs_abook.py [rounds, default 21]

Needs tmux, python3, GNU time (/usr/bin/time) and abook; abook is installed
from Debian with apt-get when it is missing (as root).
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import pelk_first_frame  # noqa: E402
ROUNDS = int(sys.argv[1]) if len(sys.argv) > 1 and sys.argv[1].isdigit() else 21
TIMEOUT = 30.0


def need_abook():
    if shutil.which("abook"):
        return
    if os.geteuid() != 0:
        sys.exit("abook is missing (apt-get install abook)")
    subprocess.run(["apt-get", "-o", "DPkg::Lock::Timeout=300", "install", "-y", "abook"], check=True,
                   stdout=subprocess.DEVNULL)


class Tmux:
    """A tmux server of our own, one session at a time."""

    def __init__(self, tmp):
        self.socket = f"pelk-vs-abook-{os.getpid()}"
        self.tmp = tmp

    def __call__(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args], check=check,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout

    def screen(self):
        return self("capture-pane", "-p", "-N", "-t", "b", check=False).split("\n")

    def kill(self):
        self("kill-server", check=False)


class Run:
    """One start of a program: gated by a FIFO, so that the recording of the
    pane runs before the program writes its first byte."""

    def __init__(self, tmux, workdir, argv, term):
        self.tmux = tmux
        self.dir = tempfile.mkdtemp(dir=tmux.tmp)
        self.go = os.path.join(self.dir, "go")
        os.mkfifo(self.go)
        self.mem = os.path.join(self.dir, "mem")
        self.out = os.path.join(self.dir, "out.bin")
        tmux("kill-session", "-t", "b", check=False)
        script = ('while [ "$(stty size 2>/dev/null)" != "25 80" ]; do sleep 0.01; done; '
                  'read go < "$0"; '
                  'm=$1; shift; exec /usr/bin/time -f %M -o "$m" "$@"')
        tmux("start-server", ";", "set-option", "-g", "exit-empty", "off", ";",
             "set-option", "-g", "status", "off", ";", "set-option", "-g", "default-terminal", "xterm-256color", ";",
             "set-option", "-g", "history-limit", "0", ";", "set-option", "-g", "escape-time", "10", ";",
             "new-session", "-d", "-s", "b", "-x", "80", "-y", "25", "-c", workdir,
             "env", f"TERM={term}", "LC_ALL=C.UTF-8", "/bin/sh", "-c",
             script, self.go, self.mem, *argv)
        self.record(self.out)
        # The go is a line through a FIFO: the shell waits in read() and
        # starts the program the moment it arrives (no polling latency).
        with open(self.go, "w") as gate:
            self.t0 = time.monotonic()
            gate.write("go\n")

    def record(self, path):
        # Every piece of output as it reaches the pane, with its arrival time
        # (CLOCK_MONOTONIC, the clock of time.monotonic here) in path.times.
        self.tmux("pipe-pane", "-O", "-t", "b",
                  f"exec '{sys.executable}' -u '{os.path.abspath(__file__)}' --record '{path}'")
        # The recorder is up when it has made its times file.
        deadline = time.monotonic() + TIMEOUT
        while not os.path.exists(path + ".times"):
            if time.monotonic() > deadline:
                raise RuntimeError("the pane recorder did not start")
            time.sleep(0.002)

    def arrivals(self, path):
        """(monotonic time, bytes so far) for every piece recorded in path."""
        with open(path + ".times") as f:
            return [(float(t), int(n)) for t, n in (line.split() for line in f if line.strip())]

    def settled(self, path, seen, missed):
        """Time (after the go) and bytes of the last piece that arrived before
        the screen was seen at `seen`: the moment the screen was really there,
        without the lag of polling the pane. On a busy machine the recorder
        may stamp a piece late; the time is then never put before `missed`,
        the last look that did not see the screen yet."""
        last = (0.0, 0)
        for t, n in self.arrivals(path):
            if t - self.t0 <= seen:
                last = (t - self.t0, n)
        return max(last[0], missed), last[1]

    def stop_recording(self):
        self.tmux("pipe-pane", "-t", "b", check=False)

    def wait(self, cond, what):
        """Time (after the go) of the first look at the pane that met cond;
        self.missed is the time of the look before it, which did not."""
        self.missed = 0.0
        while True:
            looked = time.monotonic() - self.t0
            rows = self.tmux.screen()
            if cond(rows):
                return time.monotonic() - self.t0
            self.missed = looked
            # Each look starts a tmux client: looking without a pause would
            # take the processor from the program being measured.
            time.sleep(0.005)
            if time.monotonic() - self.t0 > TIMEOUT:
                raise RuntimeError(f"{what} did not show:\n" + "\n".join(rows))

    def wait_exit(self):
        start = time.monotonic()
        while not (os.path.exists(self.mem) and os.path.getsize(self.mem) > 0):
            if time.monotonic() - start > TIMEOUT:
                raise RuntimeError("program did not end:\n" + "\n".join(self.tmux.screen()))
            time.sleep(0.001)
        t = time.monotonic() - self.t0
        with open(self.mem) as f:
            kb = int(f.read().split()[-1])
        return t, kb

    def send(self, *keys):
        self.tmux("send-keys", "-t", "b", *keys)


CLOCK = re.compile(r"\d\d\.\d\d\.\d{4}.*\d\d:\d\d:\d\d")


def pelk_counter(rows):
    return any(re.search(r"\[   1[*/]9999\]", r) for r in rows) and any("Browse" in r for r in rows[-3:])


def pelk_complete(rows):
    return pelk_counter(rows) and CLOCK.search(rows[0]) is not None


def abook_complete(rows):
    return "0/9999" in rows[0] and "q:quit" in rows[0] and rows[23].strip() != "" and rows[22].strip() != ""


class Program:
    def __init__(self, name, argv, workdir, counter, complete, quit_keys, down_done, term):
        self.name, self.argv, self.workdir = name, argv, workdir
        self.counter, self.complete, self.quit_keys, self.down_done = counter, complete, quit_keys, down_done
        self.term = term

    def start_to_quit(self, tmux):
        """Counter, complete screen, bytes until then, start -> quit, peak memory."""
        r = Run(tmux, self.workdir, self.argv, self.term)
        seen_counter = r.wait(self.counter, "counter")
        missed_counter = r.missed
        seen_complete = r.wait(self.complete, "complete screen")
        missed_complete = max(r.missed, missed_counter)
        # The recording may lag the screen by a moment.
        time.sleep(0.03)
        t_counter, _ = r.settled(r.out, seen_counter, missed_counter)
        t_complete, first = r.settled(r.out, seen_complete, missed_complete)
        sent = time.monotonic() - r.t0
        r.send(*self.quit_keys)
        t_exit, kb = r.wait_exit()
        r.stop_recording()
        # Start -> quit is the program's own time: until the complete screen,
        # then from the quit keys to its end (not the bench's polling between).
        return {"counter": t_counter * 1000, "complete": t_complete * 1000,
                "quit": (t_complete + t_exit - sent) * 1000, "bytes": first, "memory": kb / 1024}

    def down_bytes(self, tmux):
        r = Run(tmux, self.workdir, self.argv, self.term)
        r.wait(self.complete, "complete screen")
        time.sleep(0.3)
        path = os.path.join(r.dir, "down.bin")
        for _ in range(10):
            if self.name == "Pelk":
                # Right after a clock tick, so that the next one is far.
                second = tmux.screen()[0][-10:]
                deadline = time.monotonic() + 3
                while tmux.screen()[0][-10:] == second and time.monotonic() < deadline:
                    time.sleep(0.002)
            if os.path.exists(path + ".times"):
                os.remove(path + ".times")
            r.record(path)
            r.send("Down")
            deadline = time.monotonic() + 2
            while not self.down_done(tmux.screen()) and time.monotonic() < deadline:
                time.sleep(0.002)
            time.sleep(0.1)
            r.stop_recording()
            time.sleep(0.05)
            data = open(path, "rb").read()
            r.send("Up")
            time.sleep(0.2)
            # A write to row 1 is the clock's: try again.
            if self.name == "Pelk" and (b"\x1b[1;" in data or b"\x1b[H" in data):
                continue
            r.send(*self.quit_keys)
            r.wait_exit()
            return len(data)
        r.send(*self.quit_keys)
        r.wait_exit()
        return None


def median_ratio(a, b):
    ratios = [x / y for x, y in zip(a, b) if x is not None and y]
    return statistics.median(ratios) if ratios else float("nan")


def table(title, rows, pelk, abook):
    print(f"\n{title}")
    print(f"| measure | {pelk.name} | abook | {pelk.name}/abook |")
    print("|---|---|---|---|")
    for key, label, unit in rows:
        p = [x for x in pelk.results[key] if x is not None]
        fmt = "{:.1f} " + unit if unit else "{:.0f}"
        if key not in abook.results:  # a row of the first program alone
            print(f"| {label} | {fmt.format(statistics.median(p))} | – | – |")
            continue
        a = [x for x in abook.results[key] if x is not None]
        print(f"| {label} | {fmt.format(statistics.median(p))} | {fmt.format(statistics.median(a))} | "
              f"{median_ratio(pelk.results[key], abook.results[key]):.2f} |")


def xterm_first_frame(prog, data, term):
    """Bytes of Pelk's first screen alone in a pty, as in xterm itself."""
    shutil.copy2(data, os.path.join(prog, "Pelk.DAT"))
    for f in os.listdir(prog):
        if re.match(r"Pelk\.(\d{3}|LOG)$", f):
            os.remove(os.path.join(prog, f))
    frame, code = pelk_first_frame.first_frame(["./Pelk"], prog, {"TERM": term, "XTERM_VERSION": "XTerm(379)"},
                                               until=b"Browse", timeout=TIMEOUT)
    if code != 0:
        raise RuntimeError(f"Pelk ended with {code} after F10")
    return len(frame)


def record(path):
    """The pane recorder: stdin to path, arrival times to path.times."""
    total = 0
    with open(path, "wb") as out, open(path + ".times", "w") as times:
        while True:
            piece = os.read(0, 65536)
            if not piece:
                return
            out.write(piece)
            out.flush()
            total += len(piece)
            times.write(f"{time.monotonic():.6f} {total}\n")
            times.flush()


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--record":
        record(sys.argv[2])
        return
    pelk_bin = os.environ.get("PELK_BIN")
    if not pelk_bin:
        sys.exit("PELK_BIN must name the directory of the built programs")
    pelk_bin = os.path.abspath(pelk_bin)
    need_abook()
    tmp = tempfile.mkdtemp(prefix="pelk-vs-abook.")
    tmux = Tmux(tmp)
    try:
        prog = os.path.join(tmp, "prog")
        os.mkdir(prog)
        for f in ("Pelk", "Pelkbday"):
            shutil.copy2(os.path.join(pelk_bin, f), prog)
        # The configuration beside the programs: a folder of their own that
        # holds the data file too.
        for cfg in (os.path.join(pelk_bin, "Pelk.CFG"), os.path.join(pelk_bin, "..", "share", "pelk", "Pelk.CFG")):
            if os.path.exists(cfg):
                shutil.copy2(cfg, os.path.join(prog, "Pelk.CFG"))
                break
        else:
            sys.exit("no Pelk.CFG beside the programs or in ../share/pelk")
        # The main screen itself: no birthday reminder before it (the
        # generated people have birthdays on every day), no screen saver.
        cfg = os.path.join(prog, "Pelk.CFG")
        text = open(cfg, encoding="latin-1").read()
        text = re.sub(r"(?m)^TAGE=\d+", "TAGE=0", text)
        text = re.sub(r"(?m)^SCREENSAVER=\d+", "SCREENSAVER=0", text)
        open(cfg, "w", encoding="latin-1").write(text)
        data = os.path.join(tmp, "people.DAT")
        book = os.path.join(tmp, "people.abook")
        subprocess.run([sys.executable, os.path.join(HERE, "pelk_data_9999.py"), data, "9999", book], check=True)
        abook_dir = os.path.join(tmp, "abookhome")
        os.mkdir(abook_dir)
        abook_argv = ["abook", "--config", "/dev/null", "--datafile", book]

        term = os.environ.get("BENCH_TERM", "xterm-256color")
        pelk = Program("Pelk", ["./Pelk"], prog, pelk_counter, pelk_complete, ["F10"],
                       lambda rows: "   2/9999" in rows[17], term)
        abook = Program("abook", abook_argv, abook_dir, abook_complete, abook_complete, ["Q", "y"],
                        lambda rows: "1/9999" in rows[0], term)
        for p in (pelk, abook):
            p.results = {k: [] for k in ("counter", "complete", "quit", "bytes", "memory", "down")}
        pelk.results["xterm_bytes"] = []

        for rnd in range(ROUNDS):
            order = (pelk, abook) if rnd % 2 == 0 else (abook, pelk)
            for p in order:
                # A fresh copy of the data file: Pelk's start-up backup
                # and its log must not grow from round to round.
                if p is pelk:
                    shutil.copy2(data, os.path.join(prog, "Pelk.DAT"))
                    for f in os.listdir(prog):
                        if re.match(r"Pelk\.(\d{3}|LOG)$", f):
                            os.remove(os.path.join(prog, f))
                res = p.start_to_quit(tmux)
                for k, v in res.items():
                    p.results[k].append(v)
            for p in order:
                if p is pelk:
                    shutil.copy2(data, os.path.join(prog, "Pelk.DAT"))
                p.results["down"].append(p.down_bytes(tmux))
            pelk.results["xterm_bytes"].append(xterm_first_frame(prog, data, term))
            print(f"round {rnd + 1}/{ROUNDS}: " + "  ".join(
                f"{p.name} {p.results['complete'][-1]:.0f} ms {p.results['bytes'][-1]} B" for p in (pelk, abook)),
                file=sys.stderr)

        print(f"{ROUNDS} rounds, TERM={term}, medians; the ratio column is the median of the per-round ratios")
        table("Pelk and abook, 9999 people, tmux 80x25", [
            ("counter", "start until counter and key bar show", "ms"),
            ("complete", "start until the screen is complete (row 1's date and clock included)", "ms"),
            ("quit", "start -> quit (no changes; abook: quit without saving)", "ms"),
            ("bytes", "bytes sent for the first screen", ""),
            ("xterm_bytes", "bytes sent for the first screen, xterm outside tmux", ""),
            ("down", "bytes for one Down key", ""),
            ("memory", "peak memory, start -> quit", "MB"),
        ], pelk, abook)

        # Pelkbday (the birthday check of the data file) against abook's query.
        bday = Program("Pelkbday", None, prog, None, None, None, None, term)
        query = Program("abook", None, abook_dir, None, None, None, None, term)
        bday.results = {"time": [], "memory": []}
        query.results = {"time": [], "memory": []}
        shutil.copy2(data, os.path.join(prog, "Pelk.DAT"))
        for rnd in range(ROUNDS):
            order = (bday, query) if rnd % 2 == 0 else (query, bday)
            for p in order:
                argv = (["./Pelkbday", "/W:0", "/L:0", "/D:Pelk.DAT"] if p is bday else
                        abook_argv + ["--mutt-query", "ezycidpy"])
                mem = os.path.join(tmp, "mem")
                if os.path.exists(mem):
                    os.remove(mem)
                t0 = time.monotonic()
                subprocess.run(["/usr/bin/time", "-f", "%M", "-o", mem, *argv], cwd=p.workdir,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
                p.results["time"].append((time.monotonic() - t0) * 1000)
                p.results["memory"].append(int(open(mem).read().split()[-1]) / 1024)
        table("Pelkbday and abook --mutt-query, 9999 people", [
            ("time", "start -> end", "ms"),
            ("memory", "peak memory", "MB"),
        ], bday, query)
    finally:
        tmux.kill()
        if not os.environ.get("BENCH_KEEP"):
            shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
