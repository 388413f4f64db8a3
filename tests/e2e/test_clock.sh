#!/usr/bin/env bash
# The running clock in the top row keeps the program's time to the second: the
# time is set to 22:30 in the " GMT OK? " dialog (the host clock stays as it
# is), and what the clock then shows is compared with the time gone by since.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

printf '%s\r\n' QA1AB JO59JW "" "" "" 1020 "" "" "" "" "" "" "" "" "" JO59JW 32 0 0 FALSE TRUE \
    > "$E2E_DIR/APRIL.PAR"
E2E_ENV="TESKALO_COM1=trace:$E2E_DIR/key.trace"
e2e_start APRIL
e2e_wait " H E L P "; e2e_esc
e2e_wait " GMT OK? "
e2e_text "2230"
e2e_keys Enter
set_at=$(date +%s.%N)
e2e_keys Enter
e2e_wait_cursor 15 10

# Seconds after 22:30:00 that the clock shows, less the seconds gone by.
clock_error() {
    local shown now
    shown=$(e2e_screen | sed -n 1p | grep -o '22:3[0-9]:[0-9][0-9]' || true)
    [ -n "$shown" ] || e2e_fail "no clock near 22:30 in the top row"
    now=$(date +%s.%N)
    awk -v s="$shown" -v a="$set_at" -v n="$now" 'BEGIN {
        split(s, t, ":"); printf "%.2f\n", (t[2] - 30) * 60 + t[3] - (n - a) }'
}
for wait in 1.5 2.5; do
    sleep "$wait"
    error=$(clock_error)
    # The clock is written about three times a second and shows whole seconds.
    awk -v e="$error" 'BEGIN { exit !(e >= -1.2 && e <= 0.5) }' ||
        e2e_fail "the clock is $error s off the program's time"
done

# A contact logged now carries the program's minute.
e2e_text "QA2XY"; e2e_keys Enter Enter Enter
e2e_text "KP20LE"; e2e_keys Enter
e2e_wait_row 10 "2230 QA2XY"
