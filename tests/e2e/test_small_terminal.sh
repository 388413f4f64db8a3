#!/usr/bin/env bash
# A terminal smaller than 80 x 25 shows a request to enlarge it. Meanwhile Esc
# still stops the CW at once, and the keys typed are kept: once the terminal
# is large enough again the call typed is in the field and the Alt-X typed
# asks to quit.
here=$(cd "$(dirname "$0")" && pwd)
E2E_TIMEOUT=${E2E_TIMEOUT:-20}
source "$here/lib.sh"

trace="$E2E_DIR/key.trace"
E2E_ENV="TESKALO_COM1=trace:$trace"
e2e_new_log SMALL
e2e_wait_cursor 15 10
changes() { { grep -s ' DTR ' "$trace" || true; } | wc -l; }

e2e_keys F1
deadline=$((SECONDS + E2E_TIMEOUT))
until [ "$(changes)" -ge 2 ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "F1 keyed nothing"
    sleep 0.05
done
e2e_tmux resize-window -t 0 -x 70 -y 20
e2e_wait "Please enlarge the terminal to at least 80 x 25"
e2e_esc
sleep 0.3
stopped=$(changes)
sleep 1
[ "$(changes)" = "$stopped" ] || e2e_fail "the key line went on after Esc at 70 x 20"
[ "$stopped" -lt 60 ] || e2e_fail "$stopped changes: the CQ call was not stopped"
tail -1 "$trace" | grep -q ' DTR 0$' || e2e_fail "key left down: $(tail -1 "$trace")"

e2e_text "QA1AB"
e2e_keys M-x
sleep 0.3
e2e_screen | grep -qF "Please enlarge" || e2e_fail "a key was acted on while the screen was hidden"
e2e_tmux resize-window -t 0 -x 80 -y 25
e2e_wait_row 10 "QA1AB"
e2e_wait "Are you sure ?"
e2e_text "Y"
e2e_wait_exit 0
