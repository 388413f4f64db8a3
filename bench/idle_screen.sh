#!/usr/bin/env bash
# bench/idle_screen.sh TESKALO [SECONDS]: runs the program in a private tmux at
# 80 x 25 on a fresh log, waits in the CALL field of the main screen (the
# clock and the statistics panel up) for SECONDS (default 20) and reports, for
# the whole process: wake-ups per second (voluntary and involuntary context
# switches of all threads, from /proc), CPU per cent of one core, and bytes per
# second written to the terminal (what tmux reads from the pty).
set -euo pipefail
bin=$(realpath "${1:?usage: idle_screen.sh TESKALO [SECONDS]}")
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
export E2E_BIN=$bin
source "$here/../tests/e2e/lib.sh"

# A trace device as COM1, so that start-up asks for the key port as on a station.
E2E_ENV="TESKALO_COM1=trace:$E2E_DIR/key.trace"
e2e_new_log IDLE
sleep 2  # let start-up's drawing settle
pid=$(pgrep -n -f "$bin IDLE")
out="$E2E_DIR/pane.out"
e2e_tmux pipe-pane -t 0 "cat > '$out'"
sleep 0.5

switches() {
    cat /proc/"$pid"/task/*/status | awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n }'
}
# Nanoseconds on the CPU of all threads (schedstat: finer than the ticks of /proc/PID/stat).
cpu_nanos() { cat /proc/"$pid"/task/*/schedstat | awk '{ n += $1 } END { printf "%d\n", n }'; }
threads() { ls /proc/"$pid"/task | wc -l; }

bytes0=$(stat -c %s "$out")
sw0=$(switches)
cpu0=$(cpu_nanos)
t0=$(date +%s.%N)
sleep "$seconds"
sw1=$(switches)
cpu1=$(cpu_nanos)
bytes1=$(stat -c %s "$out")
t1=$(date +%s.%N)
awk -v s0="$sw0" -v s1="$sw1" -v c0="$cpu0" -v c1="$cpu1" -v b0="$bytes0" -v b1="$bytes1" \
    -v t0="$t0" -v t1="$t1" -v th="$(threads)" 'BEGIN {
    w = t1 - t0
    printf "threads=%d seconds=%.1f wakeups_per_s=%.2f cpu_percent=%.4f terminal_bytes_per_s=%.2f\n",
        th, w, (s1 - s0) / w, 100 * (c1 - c0) / 1e9 / w, (b1 - b0) / w
}'
e2e_tmux pipe-pane -t 0
