#!/usr/bin/env bash
# bench/terminal_bytes.sh TESKALO [IDLE_SECONDS] [--check]: what the program
# writes to the terminal, measured as the bytes the tmux pane receives (tmux
# pipe-pane) from the real binary at 80 x 25 on a fresh log:
#   call_char_bytes   bytes per call-sign character typed into the CALL field
#   contact_bytes     bytes for a whole contact: call, reports, locator, Enter,
#                     until the new entry row is drawn and the output is quiet
#   idle_bytes_per_s  bytes a second on the main screen, nothing typed
#   rig_idle_bytes_per_s  the same with hamlib's dummy rig behind rigctld
#                     (started here on a free loopback port, stopped by pid)
# The clock's second is in every figure, as the pane gets it. --check exits 1
# when a figure is above its target (10, 600, 15, 15).
set -euo pipefail
bin=$(realpath "${1:?usage: terminal_bytes.sh TESKALO [IDLE_SECONDS] [--check]}")
seconds=${2:-20}
check=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
export E2E_BIN=$bin
source "$here/../tests/e2e/lib.sh"

out="$E2E_DIR/pane.bytes"
rig_pid=""
stop_rig() {
    [ -n "$rig_pid" ] || return 0
    kill "$rig_pid" 2>/dev/null || true
    wait "$rig_pid" 2>/dev/null || true
    rig_pid=""
}
trap 'stop_rig; e2e_cleanup' EXIT

bytes() { stat -c %s "$out"; }
record() {
    : > "$out"
    e2e_tmux pipe-pane -o -t 0 "cat >> '$out'"
}
stop_recording() { e2e_tmux pipe-pane -t 0; }
# quiet: waits until no byte has arrived for 300 ms (the clock writes once a second).
quiet() {
    local last now deadline=$((SECONDS + E2E_TIMEOUT))
    last=$(bytes)
    while [ $SECONDS -lt $deadline ]; do
        sleep 0.3
        now=$(bytes)
        [ "$now" = "$last" ] && return 0
        last=$now
    done
    e2e_fail "the output never went quiet"
}
# idle_rate SECONDS: bytes a second the pane receives meanwhile.
idle_rate() {
    local b0 b1 t0 t1
    b0=$(bytes)
    t0=$(date +%s.%N)
    sleep "$1"
    b1=$(bytes)
    t1=$(date +%s.%N)
    awk -v b0="$b0" -v b1="$b1" -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.2f", (b1 - b0) / (t1 - t0) }'
}
quit() {
    e2e_keys M-x
    e2e_wait "Are you sure ?"
    e2e_text "Y"
    e2e_wait_exit 0
    stop_recording
}

E2E_ENV="TESKALO_COM1=trace:$E2E_DIR/key.trace"
e2e_new_log BYTES
record
quiet

# Each character waited for on the screen, as an operator types.
call="QA9XYZ"
b0=$(bytes)
typed=""
for ((i = 0; i < ${#call}; i++)); do
    typed+=${call:i:1}
    e2e_text "${call:i:1}"
    e2e_wait_row 10 "$typed"
done
quiet
call_chars=$(($(bytes) - b0))

# The rest of that contact, then a second one whole.
e2e_keys Enter Enter Enter
e2e_text "JO60AA"; e2e_keys Enter
e2e_wait_row 11 "144M"
quiet
b0=$(bytes)
e2e_text "QB9XYZ"; e2e_keys Enter Enter Enter
e2e_text "JO60AA"; e2e_keys Enter
e2e_wait_row 12 "144M"
quiet
contact=$(($(bytes) - b0))
idle=$(idle_rate "$seconds")
quit

command -v rigctld >/dev/null || e2e_skip "rigctld missing (libhamlib-utils)"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
rigctld -m 1 -T 127.0.0.1 -t "$port" >/dev/null 2>&1 &
rig_pid=$!
# A daemon not yet listening would be told as lost and then "found again",
# a message whose drawing and clearing fall into the idle figure.
deadline=$((SECONDS + E2E_TIMEOUT))
until rigctl -m 2 -r "127.0.0.1:$port" _ >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || e2e_fail "rigctld does not answer"
    sleep 0.05
done
E2E_ENV="TESKALO_COM1=trace:$E2E_DIR/key.trace TESKALO_RIG=2:127.0.0.1:$port"
e2e_start BYTES
e2e_past_startup
e2e_wait_row 2 "145.0000 MHz"
# The log follows the rig to 145 MHz FM once (the entry row's mode and
# reports): that redraw is not idle output.
e2e_wait_row 10 "FM"
sleep 1
record
# Not "quiet": a program that rewrites the rig's header never is.
sleep 1
rig_idle=$(idle_rate "$seconds")
quit
stop_rig

awk -v c="$call_chars" -v n="${#call}" -v q="$contact" -v i="$idle" -v r="$rig_idle" \
    -v check="$check" 'BEGIN {
    per = c / n
    printf "call_char_bytes=%.1f contact_bytes=%d idle_bytes_per_s=%.2f rig_idle_bytes_per_s=%.2f\n",
        per, q, i, r
    if (check != "--check") exit 0
    bad = 0
    if (per > 10) { print "call-sign character: " per " bytes, target 10"; bad = 1 }
    if (q > 600) { print "whole contact: " q " bytes, target 600"; bad = 1 }
    if (i > 15) { print "idle: " i " bytes/s, target 15"; bad = 1 }
    if (r > 15) { print "idle with a rig: " r " bytes/s, target 15"; bad = 1 }
    exit bad
}'
