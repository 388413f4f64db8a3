#!/usr/bin/env bash
# First start with the name typed at the prompt, the station setup, three
# contacts, a revision, a band change and back, quit; then a restart shows the
# same log. The files are checked byte for byte.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

E2E_ENV="TESKALO_COM1=trace:$E2E_DIR/key.trace"
e2e_start
e2e_wait "Enter file name (max. 8 char) :"
e2e_text "MY LOG.X"; e2e_keys Enter
sleep 0.2
e2e_screen | grep -qF "C  A  L  L" && e2e_fail "MY LOG.X was accepted"
e2e_text "APRIL"; e2e_keys Enter

# Station setup.
e2e_wait "C  A  L  L      :"
e2e_wait "APRIL.144"
e2e_text "QA1AB"; e2e_keys Enter
e2e_text "JO59JW"; e2e_keys Enter
e2e_keys Enter Enter Enter
e2e_wait "CW PORT"
e2e_wait "1. COM1"
e2e_keys Enter
e2e_wait "Enter to accept..."
e2e_keys Enter

# Main screen; Esc closes whatever start-up dialog stands open.
# The help is shown once at start-up.
e2e_wait " H E L P "; e2e_esc
e2e_wait "TESKALO LOG  ver"
e2e_wait "Alt-X   QUIT"
e2e_esc; e2e_esc
e2e_wait_cursor 15 10

contact() {
    e2e_text "$1"; e2e_keys Enter Enter Enter
    e2e_text "$2"; e2e_keys Enter
}
contact qa2xy KP20LE
e2e_wait_row 11 "   2"
contact QM5ABC IO91WM
e2e_wait_row 12 "   3"
contact QA3Z JO59JW
e2e_wait_row 13 "   4"
e2e_wait_row 10 "QA2XY"
e2e_wait_row 10 "KP20LE"

# Revise contact 2: up twice, Space to its LOC field, a new locator.
e2e_keys Up Up
e2e_wait_cursor 15 11
e2e_keys Space
e2e_wait_cursor 39 11
e2e_text "KP20LE"; e2e_keys Enter
e2e_wait_row 11 "KP20LE"
e2e_wait_cursor 15 12

# 432 MHz and back to 144 MHz.
e2e_keys M-3
e2e_wait_row 10 "   1"
sleep 0.2
e2e_screen | sed -n 10p | grep -qF "QA2XY" && e2e_fail "432 MHz shows the 144 MHz log"
e2e_keys M-2
e2e_wait_row 10 "QA2XY"
e2e_wait_row 11 "QM5ABC"

e2e_keys M-x
e2e_wait "Are you sure ?  (Y/N)"
e2e_keys y
e2e_wait_exit 0
e2e_terminal_restored

python3 - "$E2E_DIR" "$(date -u +%d%m%y)" <<'PY' || e2e_fail "files differ"
import sys, os
d, today = sys.argv[1], sys.argv[2]
par = open(os.path.join(d, "APRIL.PAR"), "rb").read()
want = b"\r\n".join([b"QA1AB", b"JO59JW", b"", b"", b"", b"1020",
    b"CQ TEST  QA1AB  QA1AB", b"", b"TU  QA1AB", b"QA1AB", b"", b"QRZ ? QA1AB",
    b"RST?", b"?", b"SRI QSO B4 ", b"JO59JW"]) + b"\r\n"
assert par.startswith(want), par
lines = par.split(b"\r\n")
assert len(lines) == 22 and lines[-1] == b"", lines
assert lines[16] == b"32" and lines[18] == b"0" and lines[19:21] == [b"FALSE", b"TRUE"], lines
log = open(os.path.join(d, "APRIL.144"), "rb").read()
assert len(log) == 168, len(log)
def pstr(text, cap):
    return bytes([len(text)]) + text + b"\0" * (cap - len(text))
# Contact 2 moved into KP20, where contact 1 was first: its bonus went with IO91.
for n, call, loc, points, bonus in [(1, b"QA2XY", b"KP20LE", 785, 500),
                                    (2, b"QM5ABC", b"KP20LE", 785, 0),
                                    (3, b"QA3Z", b"JO59JW", 0, 500)]:
    got = log[(n - 1) * 56:n * 56]
    time = got[13:17]
    assert got[12] == 4 and time.isdigit() and int(time[:2]) < 24 and int(time[2:]) < 60, got
    want = (pstr(b"   %d" % n, 4) + pstr(today.encode(), 6) + pstr(time, 4) + pstr(call, 10) +
            pstr(b"59 ", 3) + pstr(b"59 ", 3) + pstr(b"144M", 4) + pstr(b"SSB", 3) + pstr(loc, 6) +
            points.to_bytes(2, "little") + bonus.to_bytes(2, "little"))
    assert got == want, (n, got, want)
assert os.path.getsize(os.path.join(d, "APRIL.432")) == 0
PY
cp "$E2E_DIR/APRIL.144" "$E2E_DIR/first.144"

# A restart shows the same log and leaves the file as it was.
e2e_start APRIL
# The help is shown once at start-up.
e2e_wait " H E L P "; e2e_esc
e2e_wait "TESKALO LOG  ver"
e2e_esc; e2e_esc
e2e_wait_row 10 "QA2XY"
e2e_wait_row 11 "QM5ABC"
e2e_wait_row 12 "QA3Z"
e2e_wait_row 13 "   4"
e2e_keys M-x
e2e_wait "Are you sure ?  (Y/N)"
e2e_keys Enter
e2e_wait_exit 0
e2e_terminal_restored
cmp -s "$E2E_DIR/APRIL.144" "$E2E_DIR/first.144" || e2e_fail "the band log changed at the restart"
