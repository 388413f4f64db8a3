#!/usr/bin/env bash
# A terminal that takes no output (its output suspended, as a frozen link or
# a held pane would): the program goes on reading keys and storing contacts
# instead of hanging in a write, and the screen catches up once the terminal
# reads again.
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
e2e_keys M-x
e2e_wait "Are you sure ?"
e2e_text "Y"
e2e_wait_exit 0
