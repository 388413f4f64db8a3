#!/usr/bin/env bash
# SIGTERM and SIGHUP end the program with the terminal restored and the log
# intact; a completed contact is already on disk.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

printf 'QA1AB\r\nJO59JW\r\n\r\n\r\n\r\n1020\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n32\r\n0\r\n0\r\nFALSE\r\nTRUE\r\n' > "$E2E_DIR/SIG.PAR"
row=10
for signal in TERM HUP; do
    e2e_start SIG
    e2e_past_startup
    e2e_text "QB$signal"; e2e_keys Enter Enter Enter
    e2e_text "KP20LE"; e2e_keys Enter
    e2e_wait_row $row "QB$signal"
    row=$((row + 1))
    kill -s "$signal" "$(pgrep -n -f "$E2E_BIN SIG")"
    case $signal in TERM) want=143 ;; HUP) want=129 ;; esac
    e2e_wait_exit "$want"
    e2e_terminal_restored
done
[ "$(stat -c %s "$E2E_DIR/SIG.144")" = 112 ] || e2e_fail "SIG.144 is $(stat -c %s "$E2E_DIR/SIG.144") bytes"
