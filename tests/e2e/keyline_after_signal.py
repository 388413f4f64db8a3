#!/usr/bin/env python3
"""Sends SIGNAL to PID while the key line of the trace device TRACE is down and
prints how many microseconds after the signal the key line went up, measured on
the trace's own clock. Exits 1 when it did not go up within two seconds.

The trace gives microseconds since the program's start. Each line read gives
an upper bound of that start on this clock (the line was written before it was
read); polling closely makes the smallest bound within a fraction of a
millisecond of the truth, so the latency printed is, if anything, too long.

usage: keyline_after_signal.py TRACE PID SIGNAL  (a name without SIG, or a number)"""
import os
import signal
import sys
import time


def now_us():
    return time.monotonic_ns() // 1000


def dtr_changes(path):
    changes = []
    try:
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 3 and parts[1] == "DTR" and line.endswith("\n"):
                    changes.append((int(parts[0]), int(parts[2])))
    except FileNotFoundError:
        pass
    return changes


def main():
    trace, pid, name = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    start = None
    seen = 0
    deadline = time.monotonic() + 20
    # Calibrate on a few changes, then signal just after a key-down is seen:
    # every element lasts far longer than the time that takes.
    while True:
        changes = dtr_changes(trace)
        t = now_us()
        for when, _ in changes[seen:]:
            start = t - when if start is None else min(start, t - when)
        fresh = len(changes) > seen
        seen = len(changes)
        if fresh and seen >= 8 and changes[-1][1] == 1:
            break
        if time.monotonic() > deadline:
            print("the key never went down", file=sys.stderr)
            return 1
        time.sleep(0.0002)
    sent = now_us()
    os.kill(pid, int(name) if name.isdigit() else getattr(signal, "SIG" + name))
    deadline = time.monotonic() + 2
    while time.monotonic() < deadline:
        after = dtr_changes(trace)[seen:]
        if after:
            when, value = after[0]
            if value != 0:
                print("the key went down again", file=sys.stderr)
                return 1
            print(when + start - sent)
            return 0
        time.sleep(0.001)
    print("the key line stayed down", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
