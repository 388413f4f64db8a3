#!/usr/bin/env bash
# Start-up shows the help once; then commands typed into the CALL field change
# the header, the bottom line and the settings, and open their tools.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

printf '%s\r\n' QA1AB JO59JW "" "" "" 1020 "CQ TEST  QA1AB  QA1AB" "" "TU  QA1AB" QA1AB "" \
    "QRZ ? QA1AB" "RST?" "?" "SRI QSO B4 " JO59JW 32 0 0 FALSE TRUE > "$E2E_DIR/APRIL.PAR"
E2E_ENV="TESKALO_COM1=trace:$E2E_DIR/key.trace"
e2e_start APRIL
e2e_wait " H E L P "
e2e_wait "C O M M A N D S"
e2e_esc
e2e_wait "TESKALO LOG  ver"
e2e_esc; e2e_esc
e2e_wait_cursor 15 10

command() {
    e2e_text "$1"; e2e_keys Enter
}
command mem
e2e_wait_row 25 "Memory available for 1000 QSO\`s"
command abbrev
e2e_wait_row 6 "CW ABBREV :  OFF"
command sound800
e2e_wait_row 4 "CW TONE   :  OFF"
command sound
e2e_wait_row 4 "CW TONE   :  800 Hz"
command qrq50
e2e_wait_row 6 "CW ACCEL. :   28 WPM"
command com3
e2e_wait_row 25 "No COM3on this machine..."
command rts
e2e_wait_row 8 "RTS STAT. :   +12 V"
e2e_wait_cursor 15 10

command qrb
e2e_wait "from JO59JW"
e2e_text "KP20LE"; e2e_keys Enter
e2e_wait_row 4 "785"
e2e_esc
e2e_wait_cursor 15 10
e2e_screen | grep -qF "from JO59JW" && e2e_fail "the QRB popup stayed open"

command loc
e2e_wait_row 19 "<0>"
command dir
e2e_wait "ALL DIRECTIONS WKD"
e2e_wait "* JO59JW"
e2e_esc
e2e_wait_cursor 15 10
command help
e2e_wait " H E L P "
e2e_esc
e2e_wait "TESKALO LOG  ver"

# Not commands: the text stays as a call and the cursor moves on to RST SENT.
command helpme
e2e_wait_cursor 26 10
e2e_keys Tab
e2e_wait_cursor 15 10

e2e_keys M-x
e2e_wait "Are you sure ?  (Y/N)"
e2e_keys y
e2e_wait_exit 0
# The acceleration set by QRQ50 is kept in the parameter file.
[ "$(sed -n 19p "$E2E_DIR/APRIL.PAR" | tr -d '\r')" = 28 ] || e2e_fail "acceleration not saved"
