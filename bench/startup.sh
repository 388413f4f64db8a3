#!/usr/bin/env bash
# bench/startup.sh TESKALO [RUNS]: start-up of the real program in a private
# tmux at 80 x 25 on an existing log, RUNS times (default 20) for each of: no
# rig and no network; TESKALO_RIG and TESKALO_ROTATOR (rigctld/rotctld of
# hamlib's dummy models on loopback); TESKALO_NET (a nats-server on loopback).
# Reports per case the median and the lowest time from the exec to the last
# byte of the first full screen (the help screen start-up shows; the pane's
# output stamped as tmux passes it on), and the resident set (VmRSS) once that
# screen is drawn.
set -euo pipefail
bin=$(realpath "${1:?usage: startup.sh TESKALO [RUNS]}")
runs=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
export E2E_BIN=$bin
source "$here/../tests/e2e/lib.sh"
stamp_py="$here/startup_stamp.py"

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
pids=()
stop_servers() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
}
trap 'stop_servers; e2e_cleanup' EXIT

# A log with its station data, made once.
E2E_ENV="TESKALO_COM1=trace:$E2E_DIR/key.trace"
e2e_new_log START
e2e_keys M-x
e2e_wait "Are you sure"
e2e_keys y
e2e_wait_exit 0

rig_env="" net_env=""
if command -v rigctld >/dev/null && command -v rotctld >/dev/null; then
    rig_port=$(free_port) rot_port=$(free_port)
    rigctld -m 1 -T 127.0.0.1 -t "$rig_port" >/dev/null 2>&1 & pids+=($!)
    rotctld -m 1 -T 127.0.0.1 -t "$rot_port" >/dev/null 2>&1 & pids+=($!)
    rig_env="TESKALO_RIG=2:127.0.0.1:$rig_port TESKALO_ROTATOR=2:127.0.0.1:$rot_port"
fi
if command -v nats-server >/dev/null; then
    nats_port=$(free_port)
    nats-server -js -a 127.0.0.1 -p "$nats_port" -sd "$E2E_DIR/store" >/dev/null 2>&1 & pids+=($!)
    net_env="TESKALO_NET=nats://127.0.0.1:$nats_port TESKALO_POSITION=BENCH"
fi
sleep 0.5  # the servers listening

# one_run ENV: prints "ms rss_kb" for one start-up.
one_run() {
    local go="$E2E_DIR/go" stamp="$E2E_DIR/stamp" out="$E2E_DIR/out"
    rm -f "$go" "$stamp" "$out" "$E2E_DIR/exit.code"
    cat > "$E2E_DIR/run.sh" <<RUN
cd '$E2E_DIR' || exit 1
exec env ESCDELAY=25 TERM=tmux-256color TESKALO_COM1=trace:$E2E_DIR/key.trace $1 \
    python3 '$stamp_py' launch '$go' '$stamp' '$bin' START
RUN
    e2e_tmux respawn-pane -k -t 0 "bash '$E2E_DIR/run.sh'"
    e2e_tmux pipe-pane -O -t 0 "python3 '$stamp_py' record '$out'"
    sleep 0.2  # the pipe's reader up
    touch "$go"
    e2e_wait " H E L P "
    sleep 0.4  # the first screen complete, the output quiet
    local pid rss
    pid=$(e2e_tmux display -p -t 0 '#{pane_pid}')
    rss=$(awk '/^VmRSS/ { print $2 }' /proc/"$pid"/status)
    e2e_tmux pipe-pane -t 0
    echo "$(python3 "$stamp_py" drawn "$stamp" "$out" 100) $rss"
    kill -TERM "$pid"
    local i
    for i in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
}

# report NAME ENV
report() {
    local i results=()
    for i in $(seq "$runs"); do results+=("$(one_run "$2")"); done
    printf '%s\n' "${results[@]}" | python3 "$stamp_py" summary "$1"
}

e2e_tmux set -g remain-on-exit on
report "no rig, no network" ""
if [ -n "$rig_env" ]; then report "rig and rotator" "$rig_env"; else echo "rig and rotator: skipped (no rigctld/rotctld)"; fi
if [ -n "$net_env" ]; then report "network" "$net_env"; else echo "network: skipped (no nats-server)"; fi
