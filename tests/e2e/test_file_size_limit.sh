#!/usr/bin/env bash
# A file-size limit (prlimit --fsize) reached while a contact is stored: the
# start warns of the limit, the failed store is told on the bottom line and
# the contact stays on screen marked "*", the quit that cannot write says so,
# and at the next start without the limit the log loads with every contact
# stored before.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

printf 'QA1AB\r\nJO59JW\r\n\r\n\r\n\r\n1020\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n32\r\n0\r\n0\r\nFALSE\r\nTRUE\r\n' > "$E2E_DIR/FSZ.PAR"
# Room for two 56-byte records and half of a third.
E2E_ENV="prlimit --fsize=140 --"
e2e_start FSZ
e2e_past_startup
e2e_wait_row 25 "File size limit 0 KiB"
contact() {
    e2e_text "$1"; e2e_keys Enter Enter Enter
    e2e_text "$2"; e2e_keys Enter
}
contact QB1A KP20LE
e2e_wait_row 10 "QB1A"
contact QB2B IO91WM
e2e_wait_row 11 "QB2B"
contact QB3C JO69AA
e2e_wait_row 25 "Cannot write FSZ.144: File too large"
e2e_wait_row 12 "   3*"
e2e_wait_row 19 "QSO KEPT, NOT SAVED"
[ "$(stat -c %s "$E2E_DIR/FSZ.144")" = 112 ] || e2e_fail "FSZ.144 is $(stat -c %s "$E2E_DIR/FSZ.144") bytes"
e2e_keys M-x
e2e_wait "Are you sure ?  (Y/N)"
e2e_keys y
e2e_wait "Not saved! Quit? (Y/N)"
e2e_keys y
e2e_wait_exit 1

E2E_ENV=""
e2e_start FSZ
e2e_past_startup
e2e_wait_row 10 "QB1A"
e2e_wait_row 11 "QB2B"
e2e_wait_cursor 15 12
e2e_keys M-x
e2e_wait "Are you sure ?  (Y/N)"
e2e_keys y
e2e_wait_exit 0
[ "$(stat -c %s "$E2E_DIR/FSZ.144")" = 112 ] || e2e_fail "FSZ.144 is $(stat -c %s "$E2E_DIR/FSZ.144") bytes"
ls -a "$E2E_DIR" | grep -qE '^(FSZ|CALL_LOC)\.[^.]+\.[A-Za-z0-9]{6}$' && e2e_fail "a temporary file was left: $(ls -a "$E2E_DIR")"
exit 0
