#!/usr/bin/env bash
# A terminal that takes no output (its output suspended, as a frozen link or
# a held pane would): the program goes on reading keys and storing contacts
# instead of hanging in a write, and the screen catches up once the terminal
# reads again. After 30 s of it the CQ loop stops keying, in the entry row as
# under the screen saver.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

E2E_ENV="TESKALO_COM1=trace:$E2E_DIR/key.trace"
e2e_new_log STALL
e2e_wait_cursor 15 10
tty=$(e2e_tmux display -p -t 0 '#{pane_tty}')
# flow ACTION: suspends (TCOOFF) or resumes (TCOON) the output of the pane's tty.
flow() {
    perl -MPOSIX -MFcntl -e 'sysopen(my $t, $ARGV[0], O_RDWR | O_NOCTTY) or die "$ARGV[0]: $!";
        POSIX::tcflow(fileno($t), $ARGV[1] eq "off" ? POSIX::TCOOFF : POSIX::TCOON) or die "tcflow: $!"' "$tty" "$1"
}

flow off
# Several updates while held: the first already cannot be written.
for call in QS1AB QS2AB; do
    e2e_text "$call"; e2e_keys Enter Enter Enter
    e2e_text "JO60AA"; e2e_keys Enter
    sleep 0.3
done
deadline=$((SECONDS + E2E_TIMEOUT))
until [ "$(stat -c %s "$E2E_DIR/STALL.144" 2>/dev/null || echo 0)" = 112 ]; do
    if [ $SECONDS -ge $deadline ]; then
        flow on
        e2e_fail "contacts not stored while the output was held"
    fi
    sleep 0.05
done
flow on
e2e_wait_row 10 "QS1AB"
e2e_wait_row 11 "QS2AB"

# The CQ loop keys on its own; 30 s of held output stop it, and the screen
# says so once it is shown again.
keydowns() { { grep -s ' DTR 1' "$E2E_DIR/key.trace" || true; } | wc -l; }
# hold_output_past_limit: holds the output for 33 s while the loop keys, then
# for 8 s more (longer than a CQ call and its pause) in which nothing is keyed.
hold_output_past_limit() {
    local held stopped after
    flow off
    held=$(keydowns)
    sleep 33
    stopped=$(keydowns)
    sleep 8
    after=$(keydowns)
    flow on
    [ "$stopped" -gt "$held" ] || e2e_fail "the CQ loop did not go on keying while the output was held"
    [ "$after" = "$stopped" ] ||
        e2e_fail "still keying after 30 s of held output ($stopped, then $after key-downs)"
}
start_cq_loop() {
    local deadline=$((SECONDS + E2E_TIMEOUT)) before
    before=$(keydowns)
    e2e_text "CQCQ"; e2e_keys Enter
    e2e_wait "ON 3 sec."
    until [ "$(keydowns)" -gt "$before" ]; do
        [ $SECONDS -lt $deadline ] || e2e_fail "the CQ loop does not key"
        sleep 0.1
    done
}

# While the CALL field waits for a key.
start_cq_loop
hold_output_past_limit
e2e_wait_row 25 "CQ loop off: screen frozen 30 s"
e2e_wait_row 8 "F1 LOOP   :  OFF"

# Under the screen saver, which polls for a key; told once it is left.
e2e_text "MEM"; e2e_keys Enter
e2e_wait_row 25 "Memory available"
start_cq_loop
e2e_keys M-m
sleep 1
hold_output_past_limit
e2e_keys Right
e2e_wait_row 25 "CQ loop off: screen frozen 30 s"
e2e_wait_row 8 "F1 LOOP   :  OFF"
e2e_keys M-x
e2e_wait "Are you sure ?"
e2e_text "Y"
e2e_wait_exit 0
