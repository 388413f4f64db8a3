#!/usr/bin/env bash
# The real binary with a real rig and rotator: hamlib's dummy rig and rotator
# behind rigctld and rotctld on loopback, started here on free ports and
# stopped by their pids. hamlib's own clients move the rig and read the
# rotator. The log follows the rig on an empty row within a second, waits
# while a call is half typed, logs the rig's frequency into ADIF; Alt-R turns
# the antenna and Esc stops it; a rigctld killed while CW goes out leaves the
# keying timing as it was, is told on the bottom line and found again.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

for tool in rigctld rigctl rotctld rotctl; do
    command -v "$tool" >/dev/null || e2e_skip "$tool missing (libhamlib-utils)"
done

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
rig_port=$(free_port)
rot_port=$(free_port)
rig_pid=""
rot_pid=""
# start_daemon NAME PORT: prints the daemon's pid once it answers.
start_daemon() {
    "$1" -m 1 -T 127.0.0.1 -t "$2" >/dev/null 2>&1 &
    local pid=$!
    local client=${1%d}
    local deadline=$((SECONDS + 5))
    until "$client" -m 2 -r "127.0.0.1:$2" _ >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || { kill "$pid"; e2e_fail "$1 does not answer"; }
        sleep 0.05
    done
    echo "$pid"
}
stop_daemon() {
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
trap 'stop_daemon "$rig_pid"; stop_daemon "$rot_pid"; e2e_cleanup' EXIT
rig() { rigctl -m 2 -r "127.0.0.1:$rig_port" "$@"; }
rot() { rotctl -m 2 -r "127.0.0.1:$rot_port" "$@"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# within_a_second ROW TEXT: the row shows TEXT no later than a second after $moved.
within_a_second() {
    e2e_wait_row "$1" "$2"
    local took=$(($(now_ms) - moved))
    [ "$took" -le 1000 ] || e2e_fail "row $1 showed '$2' only after $took ms"
}

rig_pid=$(start_daemon rigctld "$rig_port")
rot_pid=$(start_daemon rotctld "$rot_port")
trace="$E2E_DIR/key.trace"
E2E_ENV="TESKALO_COM1=trace:$trace TESKALO_RIG=2:127.0.0.1:$rig_port TESKALO_ROTATOR=2:127.0.0.1:$rot_port"
e2e_new_log RIGTEST
# The dummy rig starts on 145 MHz FM, the dummy rotator at 0 degrees.
e2e_wait_row 2 "145.0000 MHz FM"
e2e_wait_row 2 "AZ 000"
e2e_wait_row 10 "144M        FM"

# An empty row follows the rig.
rig F 432200000 M USB 0
moved=$(now_ms)
within_a_second 10 "432M        SSB"

# A half-typed call keeps the row where it is; the header shows the rig elsewhere.
e2e_text "QA9"
rig F 144300000 M CW 0
e2e_wait_row 2 "144.3000 MHz CW  *"
sleep 1
e2e_screen | sed -n 10p | grep -qF "432M        SSB" || e2e_fail "the half-typed row moved"
e2e_text "AB"; e2e_keys Enter Enter Enter
e2e_text "KP20LE"; e2e_keys Enter
moved=$(now_ms)
within_a_second 10 "144M        CW "
e2e_text "QB1XX"; e2e_keys Enter Enter Enter
e2e_text "JO60AA"; e2e_keys Enter
e2e_wait_row 11 "144M        CW "

e2e_text "ADIF"; e2e_keys Enter
e2e_wait "CONVERSION  OK"
adi="$E2E_DIR/RIGTEST.ADI"
# QA9AB was completed after the rig had left 432 MHz: no reading of its band, the nominal frequency.
grep -A1 -F "<call:5>QA9AB" "$adi" | grep -qF "<freq:7>00432.0" || e2e_fail "QA9AB without the nominal FREQ: $(cat "$adi")"
grep -A1 -F "<call:5>QB1XX" "$adi" | grep -qF "<freq:5>144.3 " || e2e_fail "QB1XX without FREQ 144.3: $(cat "$adi")"

# Alt-R on the contact the cursor is on turns the antenna; Esc stops it short.
e2e_keys Up M-r
e2e_wait_row 2 "→"
deadline=$((SECONDS + 5))
until awk 'NR == 1 { exit !($1 > 3) }' <<<"$(rot p)"; do
    [ $SECONDS -lt $deadline ] || e2e_fail "the antenna does not turn"
    sleep 0.1
done
e2e_esc
e2e_wait_row 2 "AZ 0"
first=$(rot p | head -1)
sleep 0.6
[ "$(rot p | head -1)" = "$first" ] || e2e_fail "the antenna still turns after Esc"
awk -v a="$first" 'BEGIN { exit !(a > 3 && a < 60) }' || e2e_fail "stopped at $first"
e2e_keys Down

# rigctld killed while a message goes out: the keying keeps its timing.
e2e_keys M-k
e2e_wait "CW = KEYBOARD"
stop_daemon "$rig_pid"
rig_pid=""
e2e_text "EEE TTT"
changes() { { grep -s ' DTR ' "$trace" || true; } | wc -l; }
deadline=$((SECONDS + E2E_TIMEOUT))
while [ "$(changes)" -lt 12 ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
[ "$(changes)" -eq 12 ] || e2e_fail "trace has $(changes) DTR changes, wanted 12"
expected="9 31 9 31 9 39 28 31 28 31 28"
tolerance_us=${KEYER_TOLERANCE_US:-1500}
report=$(grep ' DTR ' "$trace" | awk -v expected="$expected" -v tol="$tolerance_us" \
        "$E2E_STEP_MODEL_AWK"'
    BEGIN { n = split(expected, steps, " ") }
    { t[NR] = $1; v[NR] = $3 }
    END { exit check_steps(t, v, steps, n, tol) }') || e2e_fail "keying off the step model while the rig was lost:
$report"
e2e_esc; e2e_esc
e2e_wait_row 25 "RIG not answering"
e2e_wait_row 2 "----.---- MHz"

# The daemon back on its port: the rig is found again and followed.
rig_pid=$(start_daemon rigctld "$rig_port")
e2e_wait_row 25 "RIG found again"
e2e_wait_row 2 "145.0000 MHz FM"

e2e_keys M-x
e2e_wait "Are you sure ?"
e2e_text "Y"
e2e_wait_exit 0
[ "$(cat "$E2E_DIR/RIGTEST.QSX")" = "$(printf 'file=144 nr=1 freq=144300000\r')" ] ||
    e2e_fail "per-contact file: $(cat -A "$E2E_DIR/RIGTEST.QSX")"
