#!/usr/bin/env bash
# SIGTSTP and SIGQUIT while CW goes out: the key line goes up within 20 ms and
# the terminal modes are restored. A stopped program keeps the key up; once it
# continues it redraws the whole screen and keys new text at its normal speed;
# after a SIGSTOP, which it cannot catch, it redraws as well.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

trace="$E2E_DIR/key.trace"
E2E_ENV="TESKALO_COM1=trace:$trace"
max_latency_us=${KEYLINE_LATENCY_US:-20000}

program_pid() { pgrep -P "$(e2e_tmux display -p -t 0 '#{pane_pid}')" -x teskalo; }
dtr_lines() { { grep -s ' DTR ' "$trace" || true; } | wc -l; }

# wait_state PID STATE: waits until the process is in STATE (T: stopped).
wait_state() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while [ $SECONDS -lt $deadline ]; do
        [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" = "$2" ] && return 0
        sleep 0.01
    done
    e2e_fail "process $1 never reached state $2"
}

# Keyboard mode, and text enough for a minute of CW.
start_keying() {
    e2e_keys M-k
    e2e_wait "CW = KEYBOARD"
    e2e_text "PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS"
}

# latency_ok SIGNAL: sends it while the key is down; the key must go up in time.
signal_while_key_down() {
    local us
    us=$(python3 "$here/keyline_after_signal.py" "$trace" "$(program_pid)" "$1") ||
        e2e_fail "SIG$1: key line not released"
    [ "$us" -le "$max_latency_us" ] || e2e_fail "SIG$1: key line up after $us us"
    echo "  SIG$1: key line up after $us us"
}

e2e_new_log STOP
start_keying
signal_while_key_down TSTP
pid=$(program_pid)
wait_state "$pid" T
[ "$(stty -g -F "$(e2e_tmux display -p -t 0 '#{pane_tty}')")" = "$(cat "$E2E_DIR/stty.before")" ] ||
    e2e_fail "terminal modes not restored while stopped"
stopped_lines=$(dtr_lines)
sleep 0.3
[ "$(dtr_lines)" = "$stopped_lines" ] || e2e_fail "the key line moved while stopped"
[ "$(tail -1 "$trace" | awk '{print $3}')" = 0 ] || e2e_fail "key left down while stopped"

# Clear the pane: only a full redraw brings the screen back.
e2e_tmux send-keys -R -t 0
e2e_tmux clear-history -t 0
kill -CONT "$pid"
e2e_wait "TESKALO LOG  ver"
e2e_wait "CW = KEYBOARD"
sleep 0.3
[ "$(dtr_lines)" = "$stopped_lines" ] || e2e_fail "CW sent after the stop was aborted"

# New text keys at speed 32: a dit of 9 steps, about 40 ms, not a burst.
e2e_text "E"
deadline=$((SECONDS + E2E_TIMEOUT))
while [ "$(dtr_lines)" -lt $((stopped_lines + 2)) ] && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
dit=$(grep ' DTR ' "$trace" | tail -2 | awk 'NR == 1 { down = $1 } NR == 2 { print $1 - down }')
[ "$dit" -ge 40000 ] && [ "$dit" -le 60000 ] || e2e_fail "dit after the stop lasted $dit us"

# A stop the program cannot see (SIGSTOP) is followed by a full redraw too.
kill -STOP "$pid"
wait_state "$pid" T
e2e_tmux send-keys -R -t 0
e2e_tmux clear-history -t 0
kill -CONT "$pid"
e2e_wait "TESKALO LOG  ver"

e2e_esc; e2e_esc
e2e_keys M-x
e2e_wait "Are you sure ?"
e2e_text "Y"
e2e_wait_exit 0
e2e_terminal_restored

# SIGQUIT: an orderly end, not a core dump with the terminal raw.
e2e_start STOP
e2e_past_startup
start_keying
signal_while_key_down QUIT
e2e_wait_exit 131
e2e_terminal_restored
[ "$(tail -1 "$trace" | awk '{print $3}')" = 0 ] || e2e_fail "key left down after SIGQUIT"
