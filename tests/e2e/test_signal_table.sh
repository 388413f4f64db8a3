#!/usr/bin/env bash
# Every signal that would end the process, sent while CW goes out on a trace
# device: the key line goes up (the trace ends with "DTR 0") and the terminal
# gets its modes back. The exit signals end the run as a quit does (128 + n,
# the database entry learnt in the run on disk); a crash dies by its signal
# and writes no file. SIGPIPE is ignored: the program goes on keying.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
# A crash would leave a core file in the test's directory.
ulimit -c 0

trace="$E2E_DIR/key.trace"
# The sanitizer build's own fault report comes after the key release and ends
# with its own status; off here, so the default action's status shows.
E2E_ENV="TESKALO_COM1=trace:$trace ASAN_OPTIONS=${ASAN_OPTIONS:-}:handle_segv=0:handle_sigbus=0:handle_sigfpe=0"
printf 'QA1AB\r\nJO59JW\r\n\r\n\r\n\r\n1020\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n32\r\n0\r\n0\r\nTRUE\r\nTRUE\r\n' > "$E2E_DIR/SIG.PAR"

program_pid() { pgrep -P "$(e2e_tmux display -p -t 0 '#{pane_pid}')" -x teskalo; }
last_of() { { grep -s " $1 " "$trace" || true; } | tail -1 | cut -d' ' -f2-; }

# A fresh log with one contact whose call the database learns at the end of
# the run, RTS on (it goes down with the key line), then CW keyboard mode with
# text enough for a minute.
start_and_key() {
    rm -f "$E2E_DIR"/SIG.[0-9]* "$E2E_DIR/SIG.QSX" "$trace"
    : > "$E2E_DIR/CALL_LOC.DAT"
    e2e_start SIG
    e2e_past_startup
    e2e_text "QB9XYZ"; e2e_keys Enter Enter Enter
    e2e_text "KP20LE"; e2e_keys Enter
    e2e_wait_row 10 "QB9XYZ"
    e2e_text "RTS"; e2e_keys Enter
    e2e_wait "RTS STAT. :   +12 V"
    e2e_keys M-k
    e2e_wait "CW = KEYBOARD"
    e2e_text "PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS"
}

# check SIGNAL KIND: KIND exit (files written) or crash (none written).
check() {
    local name=$1 kind=$2 number
    number=$(kill -l "$name")
    start_and_key
    python3 "$here/keyline_after_signal.py" "$trace" "$(program_pid)" "$number" >/dev/null ||
        e2e_fail "SIG$name: key line not released"
    e2e_wait_exit $((128 + number))
    e2e_terminal_restored
    [ "$(last_of DTR)" = "DTR 0" ] && [ "$(last_of RTS)" = "RTS 0" ] ||
        e2e_fail "SIG$name: the lines end as '$(last_of DTR)', '$(last_of RTS)'"
    if [ "$kind" = exit ]; then
        grep -q "^QB9XYZ *KP20LE"$'\r'"$" "$E2E_DIR/CALL_LOC.DAT" ||
            e2e_fail "SIG$name: the entry learnt is not in CALL_LOC.DAT"
    else
        [ ! -s "$E2E_DIR/CALL_LOC.DAT" ] || e2e_fail "SIG$name: a crashing process wrote CALL_LOC.DAT"
    fi
    # The contact was on disk before the signal, whatever the signal.
    [ "$(stat -c %s "$E2E_DIR/SIG.144")" = 56 ] || e2e_fail "SIG$name: SIG.144 lost the contact"
}

rt=()
for ((n = $(kill -l RTMIN); n <= $(kill -l RTMAX); n++)); do rt+=("$(kill -l "$n")"); done
for name in USR1 USR2 ALRM VTALRM PROF IO PWR STKFLT XCPU "${rt[@]}"; do
    check "$name" exit
done
for name in SEGV ABRT BUS FPE ILL TRAP SYS; do
    check "$name" crash
done

# SIGPIPE changes nothing: the CW goes on, and Esc then Alt-X end the run as usual.
dtr_lines() { { grep -s ' DTR ' "$trace" || true; } | wc -l; }
start_and_key
e2e_wait "CW = KEYBOARD"
kill -s PIPE "$(program_pid)"
before=$(dtr_lines)
deadline=$((SECONDS + E2E_TIMEOUT))
while [ "$(dtr_lines)" -lt $((before + 6)) ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "the CW stopped after SIGPIPE"
    sleep 0.05
done
[ -n "$(program_pid)" ] || e2e_fail "SIGPIPE ended the program"
e2e_esc; e2e_esc
e2e_keys M-x
e2e_wait "Are you sure ?"
e2e_text "Y"
e2e_wait_exit 0
e2e_terminal_restored
