#!/usr/bin/env bash
# Esc and Ctrl-G stop the CW from the popups, not only from the entry row, and
# so does a stop from the shell (SIGTSTP): with the CQ call of F1 going out
# on the trace device and a popup open, the key line goes up and stays up,
# and the popup is closed by the same Esc, or shown again after the stop.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

trace="$E2E_DIR/key.trace"
E2E_ENV="TESKALO_COM1=trace:$trace"

program_pid() { pgrep -P "$(e2e_tmux display -p -t 0 '#{pane_pid}')" -x teskalo; }
dtr_lines() { { grep -s ' DTR ' "$trace" || true; } | wc -l; }
key_state() { grep ' DTR ' "$trace" | tail -1 | awk '{print $3}'; }

# Waits until the key line has changed `1` more times than `2`.
wait_keying() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while [ "$(dtr_lines)" -lt $(($2 + $1)) ]; do
        [ $SECONDS -lt $deadline ] || e2e_fail "the CW never went out"
        sleep 0.02
    done
}

# The key line is up and stays so for a second and a half (a CQ loop's next
# call, or the rest of the message, would show by then).
expect_stopped() {
    local deadline=$((SECONDS + E2E_TIMEOUT)) before
    # The key is typed into tmux just before: on a loaded machine the program
    # may take it a moment later, and a gap between two elements (key up)
    # must not pass for the stop.
    sleep 0.3
    while [ "$(key_state)" != 0 ]; do
        [ $SECONDS -lt $deadline ] || e2e_fail "$1: key line left down"
        sleep 0.02
    done
    before=$(dtr_lines)
    sleep 1.5
    [ "$(dtr_lines)" = "$before" ] || e2e_fail "$1: CW went on after the stop"
    [ "$(key_state)" = 0 ] || e2e_fail "$1: key line down after the stop"
}

# wait_gone TEXT: waits until the screen no longer shows TEXT.
wait_gone() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while e2e_screen | grep -qF -- "$1"; do
        [ $SECONDS -lt $deadline ] || e2e_fail "'$1' stayed on the screen"
        sleep 0.05
    done
}

# open_while_sending TYPED KEY TITLE: F1 (after TYPED in the CALL field), then
# KEY opens the popup titled TITLE; returns once the CW is going out.
open_while_sending() {
    local start
    start=$(dtr_lines)
    [ -n "$1" ] && e2e_text "$1"
    e2e_keys F1
    e2e_keys "$2"
    e2e_wait "$3"
    wait_keying 6 "$start"
}

e2e_new_log STOPKEYS

# Esc and Ctrl-G: one press stops the CW and closes the popup.
for c in "notebook M-n NOTEBOOK Escape" "help M-h H_E_L_P C-g" "qrb Enter from_JO59JW Escape" \
    "qrb Enter from_JO59JW C-g"; do
    set -- $c
    title=${3//_/ }
    typed=""
    [ "$1" = qrb ] && typed=QRB
    open_while_sending "$typed" "$2" "$title"
    e2e_keys "$4"
    expect_stopped "$1 $4"
    wait_gone "$title"
    sleep 0.1
done

# The log search input keeps its text on Esc; the CW stops all the same.
open_while_sending "" M-s "SEARCH IN THE LOG"
e2e_esc
expect_stopped "log search Esc"
e2e_wait "SEARCH IN THE LOG"
e2e_keys Enter
e2e_esc

# A stop from the shell while a popup is open: the key line goes up, and the
# popup is there again when the program continues.
for c in "help M-h H_E_L_P" "notebook M-n NOTEBOOK"; do
    set -- $c
    title=${3//_/ }
    open_while_sending "" "$2" "$title"
    pid=$(program_pid)
    kill -TSTP "$pid"
    expect_stopped "$1 SIGTSTP"
    [ "$(awk '{print $3}' "/proc/$pid/stat")" = T ] || e2e_fail "$1: not stopped by SIGTSTP"
    e2e_tmux send-keys -R -t 0
    e2e_tmux clear-history -t 0
    kill -CONT "$pid"
    e2e_wait "$title"
    expect_stopped "$1 after SIGCONT"
    e2e_esc
    wait_gone "$title"
done

e2e_keys M-x
e2e_wait "Are you sure ?"
e2e_text "Y"
e2e_wait_exit 0
e2e_terminal_restored
