#!/usr/bin/env bash
# Two runs in one directory: the first learns a station's locator with the
# database switched on by DBASE, the second fills it in when the call is typed.
# Usage: E2E_BIN=path/to/teskalo bash tests/e2e/test_call_database.sh
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

E2E_ENV="TESKALO_COM1=trace:$E2E_DIR/key.trace"
printf '%s\r\n' QA1AB JO59JW "" "" "" 1020 "CQ TEST  QA1AB  QA1AB" "" "TU  QA1AB" QA1AB "" \
    "QRZ ? QA1AB" "RST?" "?" "SRI QSO B4 " JO59JW 32 0 0 FALSE TRUE > "$E2E_DIR/APRIL.PAR"

e2e_start APRIL
e2e_wait "H E L P"
e2e_esc
e2e_wait "TESKALO LOG  ver"
e2e_esc
e2e_wait_cursor 15 10
[ -f "$E2E_DIR/CALL_LOC.DAT" ] || e2e_fail "CALL_LOC.DAT was not created"
e2e_text "DBASE"; e2e_keys Enter
e2e_wait_row 7 "DBASE/CHK :  ON "
e2e_text "Q1XYZ"; e2e_keys Enter Enter Enter
e2e_text "JO69AB"; e2e_keys Enter
e2e_wait_row 11 "   2"
e2e_keys M-x
e2e_wait "Are you sure ?  (Y/N)"
e2e_keys y
e2e_wait_exit 0
printf 'Q1XYZ   JO69AB\r\n' | cmp -s - "$E2E_DIR/CALL_LOC.DAT" || e2e_fail "CALL_LOC.DAT: $(od -c "$E2E_DIR/CALL_LOC.DAT")"

e2e_start APRIL
e2e_wait "H E L P"
e2e_esc
e2e_wait "TESKALO LOG  ver"
e2e_esc
e2e_wait_row 10 "Q1XYZ"
e2e_wait_cursor 15 11
# On 432 MHz, where the call is no dupe, so it is looked up.
e2e_keys M-3
e2e_wait_cursor 15 10
e2e_text "q1xyz"; e2e_keys Enter
e2e_wait_row 19 "JO69AB "
e2e_wait_row 10 "JO69AB"
e2e_keys Enter Enter Enter
e2e_wait_row 11 "   2"
e2e_keys M-x
e2e_wait "Are you sure ?  (Y/N)"
e2e_keys y
e2e_wait_exit 0
# A known locator adds nothing.
printf 'Q1XYZ   JO69AB\r\n' | cmp -s - "$E2E_DIR/CALL_LOC.DAT" || e2e_fail "CALL_LOC.DAT changed: $(od -c "$E2E_DIR/CALL_LOC.DAT")"
