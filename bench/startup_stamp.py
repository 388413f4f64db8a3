#!/usr/bin/env python3
"""Helpers of bench/startup.sh.

startup_stamp.py launch GO STAMP CMD...: waits for the file GO, writes the
time (ns, CLOCK_REALTIME) to STAMP and becomes CMD, so that the time covers
the exec, the dynamic loader and everything the program does.

startup_stamp.py record OUT: appends "ns bytes" for each chunk read from
standard input (tmux pipe-pane -O), as it arrives.

startup_stamp.py drawn STAMP OUT GAP_MS: milliseconds from the exec to the
last byte of the first burst of output (chunks less than GAP_MS apart).

startup_stamp.py summary NAME: "ms rss_kb" lines on standard input become one
line of medians.
"""
import os
import statistics
import sys
import time


def launch(go, stamp, cmd):
    while not os.path.exists(go):
        time.sleep(0.0005)
    with open(stamp, "w") as f:
        f.write(str(time.time_ns()))
    os.execvp(cmd[0], cmd)


def record(out):
    with open(out, "a", buffering=1) as f:
        while True:
            chunk = os.read(0, 65536)
            if not chunk:
                return
            f.write(f"{time.time_ns()} {len(chunk)}\n")


def drawn(stamp, out, gap_ms):
    start = int(open(stamp).read())
    last = None
    for line in open(out):
        ns = int(line.split()[0])
        if last is not None and ns - last > gap_ms * 1e6:
            break
        last = ns
    if last is None:
        sys.exit("no output")
    print(f"{(last - start) / 1e6:.2f}")


def summary(name):
    rows = [line.split() for line in sys.stdin if line.strip()]
    ms = sorted(float(r[0]) for r in rows)
    rss = sorted(int(r[1]) for r in rows)
    print(f"{name:<20} runs={len(rows)} first_screen_ms_median={statistics.median(ms):.2f} "
          f"min={ms[0]:.2f} max={ms[-1]:.2f} rss_kb_median={statistics.median(rss):.0f}")


if __name__ == "__main__":
    what = sys.argv[1]
    if what == "launch":
        launch(sys.argv[2], sys.argv[3], sys.argv[4:])
    elif what == "record":
        record(sys.argv[2])
    elif what == "drawn":
        drawn(sys.argv[2], sys.argv[3], float(sys.argv[4]))
    elif what == "summary":
        summary(sys.argv[2])
