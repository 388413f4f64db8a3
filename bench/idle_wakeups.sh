#!/usr/bin/env bash
# bench/idle_wakeups.sh TESKALO [SECONDS] [--check]: the real binary idle on
# the entry row (80 x 25 in a private tmux, a trace device as COM1) for
# SECONDS (default 10) in four configurations:
#   none          no rig, rotator or network
#   rig           hamlib's dummy rig behind rigctld -m 1
#   rig_rot       the same and the dummy rotator behind rotctld -m 1
#   rig_rot_net   the same and a nats-server -js with a store of its own
# Every server is started here on a free 127.0.0.1 port and stopped by its pid.
# For each it prints the wake-ups a second of the whole process (voluntary
# and involuntary context switches summed over /proc/PID/task/*/status,
# sampled before and after), the terminal bytes a second (what the tmux pane
# receives, tmux pipe-pane) and, per thread, its name and wake-ups a second.
# --check exits 1 when a figure is above its target: 20 wake-ups a second
# with rig, rotator and network, 15 terminal bytes a second in every
# configuration.
set -euo pipefail
bin=$(realpath "${1:?usage: idle_wakeups.sh TESKALO [SECONDS] [--check]}")
seconds=${2:-10}
check=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
export E2E_BIN=$bin
source "$here/../tests/e2e/lib.sh"

for tool in rigctld rigctl rotctld rotctl nats-server; do
    command -v "$tool" >/dev/null || e2e_skip "$tool missing"
done

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
server_pids=()
stop_servers() {
    local pid
    for pid in "${server_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    server_pids=()
}
trap 'stop_servers; e2e_cleanup' EXIT

# start_hamlib DAEMON PORT: starts rigctld or rotctld with the dummy model and
# waits until hamlib's own client gets an answer.
start_hamlib() {
    "$1" -m 1 -T 127.0.0.1 -t "$2" >/dev/null 2>&1 &
    server_pids+=($!)
    local client=${1%d} deadline=$((SECONDS + E2E_TIMEOUT))
    until "$client" -m 2 -r "127.0.0.1:$2" _ >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || e2e_fail "$1 does not answer"
        sleep 0.05
    done
}
start_nats() {
    mkdir -p "$E2E_DIR/store"
    nats-server -js -a 127.0.0.1 -p "$1" -sd "$E2E_DIR/store" >>"$E2E_DIR/nats.log" 2>&1 &
    server_pids+=($!)
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || e2e_fail "nats-server did not start"
        sleep 0.05
    done
}

# The program is the one child of the pane's shell until it ends.
program_pid() {
    local shell
    shell=$(e2e_tmux display -p -t 0 '#{pane_pid}')
    pgrep -P "$shell" -x "$(basename "$bin" | cut -c1-15)"
}
# switches PID: "TID COMM SWITCHES" per thread (comm without blanks).
switches() {
    local task
    for task in /proc/"$1"/task/*; do
        awk -v tid="${task##*/}" -v comm="$(tr ' ' '_' <"$task/comm")" \
            '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print tid, comm, n }' \
            "$task/status" 2>/dev/null || true
    done
}
wait_net_up() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until e2e_screen | sed -n 5,6p | grep -qF "NET UP"; do
        [ $SECONDS -lt $deadline ] || e2e_fail "the network link never came up"
        sleep 0.05
    done
}

out="$E2E_DIR/pane.bytes"
results="$E2E_DIR/results"
: >"$results"
started=""
# measure NAME: starts the program with $E2E_ENV, waits until what is
# configured shows on the screen, measures for $seconds and quits.
measure() {
    local name=$1
    if [ -z "$started" ]; then e2e_new_log IDLE; started=1; else
        e2e_start IDLE
        e2e_past_startup
    fi
    [[ $E2E_ENV != *TESKALO_RIG* ]] || e2e_wait_row 2 "145.0000 MHz"
    [[ $E2E_ENV != *TESKALO_ROTATOR* ]] || e2e_wait_row 2 "AZ 000"
    [[ $E2E_ENV != *TESKALO_NET* ]] || wait_net_up
    # Start-up's drawing and the links' first exchanges settle.
    sleep 2
    local pid
    pid=$(program_pid) || e2e_fail "no program process"
    : >"$out"
    e2e_tmux pipe-pane -o -t 0 "cat >> '$out'"
    # The window starts half a second after the clock's second is drawn, so
    # that it holds exactly as many seconds as it lasts: a window that caught
    # one more of them would read a byte and a wake-up a second too high.
    local deadline=$((SECONDS + 3))
    until [ -s "$out" ]; do
        [ $SECONDS -lt $deadline ] || e2e_fail "the clock never reached the terminal"
        sleep 0.02
    done
    sleep 0.5
    local b0 b1 t0 t1
    switches "$pid" >"$E2E_DIR/sw0"
    b0=$(stat -c %s "$out")
    t0=$(date +%s.%N)
    sleep "$seconds"
    switches "$pid" >"$E2E_DIR/sw1"
    b1=$(stat -c %s "$out")
    t1=$(date +%s.%N)
    e2e_tmux pipe-pane -t 0
    # A thread is counted from the first sample it is in (0 when born between).
    awk -v name="$name" -v b0="$b0" -v b1="$b1" -v t0="$t0" -v t1="$t1" '
        FNR == NR { before[$1] = $3; next }
        { w = t1 - t0; d = $3 - before[$1]; total += d; n++
          line[n] = sprintf("  thread %s %s wakeups_per_s=%.2f", $1, $2, d / w) }
        END {
            w = t1 - t0
            printf "config=%s threads=%d seconds=%.1f wakeups_per_s=%.2f terminal_bytes_per_s=%.2f\n",
                name, n, w, total / w, (b1 - b0) / w
            for (i = 1; i <= n; i++) print line[i]
        }' "$E2E_DIR/sw0" "$E2E_DIR/sw1" | tee -a "$results"
    e2e_keys M-x
    e2e_wait "Are you sure ?"
    e2e_text "Y"
    e2e_wait_exit 0
}

trace="TESKALO_COM1=trace:$E2E_DIR/key.trace"
E2E_ENV=$trace
measure none

rig_port=$(free_port)
start_hamlib rigctld "$rig_port"
E2E_ENV="$trace TESKALO_RIG=2:127.0.0.1:$rig_port"
measure rig

rot_port=$(free_port)
start_hamlib rotctld "$rot_port"
E2E_ENV="$E2E_ENV TESKALO_ROTATOR=2:127.0.0.1:$rot_port"
measure rig_rot

nats_port=$(free_port)
start_nats "$nats_port"
E2E_ENV="$E2E_ENV TESKALO_NET=nats://127.0.0.1:$nats_port TESKALO_POSITION=BENCH"
measure rig_rot_net
stop_servers

[ "$check" = "--check" ] || exit 0
awk '/^config=/ {
    split($0, f, /[ =]/)
    for (i = 1; i < length(f); i += 2) v[f[i]] = f[i + 1]
    if (v["terminal_bytes_per_s"] > 15) {
        print v["config"] ": " v["terminal_bytes_per_s"] " terminal bytes/s, target 15"; bad = 1
    }
    if (v["config"] == "rig_rot_net" && v["wakeups_per_s"] > 20) {
        print v["config"] ": " v["wakeups_per_s"] " wake-ups/s, target 20"; bad = 1
    }
} END { exit bad }' "$results"
