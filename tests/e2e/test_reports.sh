#!/usr/bin/env bash
# Contacts on 144 and 432 MHz, then REPORT, PRINTLOG, ADIF and ASCII typed into
# the CALL field: their dialogs are answered, their messages read on row 19 and
# their files checked.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

E2E_ENV="TESKALO_COM1=trace:$E2E_DIR/key.trace"
e2e_start APRIL
e2e_wait "C  A  L  L      :"
e2e_text "QA1AB"; e2e_keys Enter
e2e_text "JO59JW"; e2e_keys Enter
e2e_keys Enter Enter Enter
e2e_wait "CW PORT"
e2e_keys Enter
e2e_wait "Enter to accept..."
e2e_keys Enter
e2e_wait " H E L P "; e2e_esc
e2e_wait "TESKALO LOG  ver"
e2e_esc; e2e_esc
e2e_wait_cursor 15 10

contact() {
    e2e_text "$1"; e2e_keys Enter Enter Enter
    e2e_text "$2"; e2e_keys Enter
}
command() { e2e_text "$1"; e2e_keys Enter; }

contact QA2XY KP20LE
e2e_wait_row 11 "   2"
contact QM5ABC IO91WM
e2e_wait_row 12 "   3"

# 432 MHz: one contact; the report and the print log are of this band.
e2e_keys M-3
e2e_wait_row 10 "   1"
contact QA3Z JO69AA
e2e_wait_row 11 "   2"

command REPORT
e2e_wait " REPORT LOG 432MHz"
e2e_text "UHF CUP"; e2e_keys Enter
e2e_text "TRX 432"; e2e_keys Enter
e2e_text "21 el"; e2e_keys Enter
e2e_wait_row 19 " 70C REPORT CREATED -> APRIL.R3"

command PRINTLOG
e2e_wait " CONTEST  LOG  PRINTING 432MHz "
e2e_text "UHF CUP"; e2e_keys Enter
e2e_text "TRX 432"; e2e_keys Enter
e2e_text "21 el"; e2e_keys Enter
e2e_text "50"; e2e_keys Enter
e2e_wait "(range 30 - 70)"
e2e_text "29"; e2e_keys Enter
sleep 0.2
e2e_screen | grep -qF "(range 30 - 70)" || e2e_fail "29 lines a page were accepted"
e2e_text "30"; e2e_keys Enter
e2e_wait_row 19 "CONTEST LOG OK -> APRIL.70C"

command ADIF
e2e_wait_row 19 "CONVERSION  OK -> APRIL.ADI"

command ASCII
e2e_wait_row 19 "CONVERSION READY -> APRIL.LXT !"
# Again: the file exists; "n" keeps it, "y" writes it anew.
command ASCII
e2e_wait "File APRIL.LXT exist! Overwrite? Y/N"
e2e_keys n
e2e_wait_cursor 15 11
command ASCII
e2e_wait "File APRIL.LXT exist! Overwrite? Y/N"
e2e_keys y
e2e_wait_row 19 "CONVERSION READY -> APRIL.LXT !"

e2e_keys M-x
e2e_wait "Are you sure ?  (Y/N)"
e2e_keys y
e2e_wait_exit 0

python3 - "$E2E_DIR" "$(date -u +%d%m%y)" "$(date -u +%Y)" <<'PY' || e2e_fail "files differ"
import sys, os, re
d, today, year = sys.argv[1:]
read = lambda name: open(os.path.join(d, name), "rb").read()

r3 = read("APRIL.R3").split(b"\r\n")
assert r3[0] == b"    C O N T E S T   -    UHF CUP", r3[0]
assert r3[3] == b"    BAND (MHz)      -    00432.0", r3[3]
assert r3[7] == b"    TOTAL QSO       -    1", r3[7]
assert r3[15:17] == [b"    RX/TX  :  TRX 432", b"    ANT    :  21 el"], r3[15:17]
assert b"    JO69 =   1; " in r3, r3
top = [l for l in r3 if l.startswith(b"     1 ")]
assert len(top) == 1 and b"QA3Z" in top[0] and b" 432M SSB JO69AA  124 km  124 pts" in top[0], top
assert r3[-1] == b"" and r3[-2] == b"    " + b"=" * 71

log = read("APRIL.70C").decode("latin1")
assert "    ***** UHF CUP %s *****" % year in log
assert "       B A N D          :  70C\r\n" in log
assert "     Maximum power during the contest - 50 W\r\n" in log
line = log.split("PAGE : 2\r\n\r\n\r\n")[1]
assert re.fullmatch(r"    1  %s-%s-%s  \d{4} SSB  QA3Z       59  59  432M JO69AA  124 300\r\n"
                    % (today[:2], today[2:4], today[4:]), line), repr(line)

adi = read("APRIL.ADI").decode("latin1").split("\r\n")
assert adi[0] == "Export from TESKALO ver 3.4ss *** QA1AB *** %s" % today, adi[0]
assert re.fullmatch(r"<ADIF_VER:5>3\.1\.4 <PROGRAMID:7>TESKALO <PROGRAMVERSION:5>3\.4ss "
                    r"<CREATED_TIMESTAMP:15>20%s%s%s \d{6} <eoh>" % (today[4:], today[2:4], today[:2]),
                    adi[1]), adi[1]
calls = re.findall(r"<call:\d+>(\S+)", "\n".join(adi))
assert calls == ["QA2XY", "QM5ABC", "QA3Z"], calls
assert adi[2].startswith("<call:5>QA2XY  <qso_date:8:d>20%s%s%s  <time_on:4>" % (today[4:], today[2:4], today[:2])), adi[2]
assert adi[3] == "<freq:7>00144.0 <band:2>2m <mode:3>SSB  <rst_sent:2>59 <stx:3>001 ", adi[3]
assert adi[4] == "<rst_rcvd:2>59 <gridsquare:6>KP20LE  <eor>" and adi[5] == "", adi[4:6]
assert adi[11].startswith("<freq:7>00432.0 <band:4>70cm "), adi[11]

lxt = read("APRIL.LXT").split(b"\r\n")
assert lxt[-1] == b"" and len(lxt) == 4, lxt
for l, call, freq, loc in zip(lxt, [b"QA2XY", b"QM5ABC", b"QA3Z"], [b"00144.000", b"00144.000", b"00432.000"],
                              [b"KP20LE", b"IO91WM", b"JO69AA"]):
    assert len(l) == 88 and l[14:23] == freq and l[24:34] == call.ljust(10) and l[73:79] == loc, l
    assert l[36:37] == b"S" and l[38:45] == b" 59  59", l
PY
