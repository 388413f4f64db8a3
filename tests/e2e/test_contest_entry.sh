#!/usr/bin/env bash
# SERIAL on, contacts logged with the numbers received, a restart that shows
# them again, then EDI and CABRILLO through their dialog; the files are read
# back by readers written from the format descriptions.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

E2E_ENV="TESKALO_COM1=trace:$E2E_DIR/key.trace"
e2e_new_log APRIL
e2e_wait_cursor 15 10

command() { e2e_text "$1"; e2e_keys Enter; }
# Call, Space to the number, the number, Enter to LOC, the locator, Enter.
contact() {
    e2e_text "$1"; e2e_text " "
    e2e_text "$2"; e2e_keys Enter
    e2e_text "$3"; e2e_keys Enter
}

command SERIAL
e2e_wait_row 2 "SERIAL :  ON"
e2e_wait_row 9 "RR══NR═══BAND"
e2e_wait_cursor 12 10

# A letter and a fifth digit are refused: 15a678 is logged as 1567.
contact QA2XY 15a678 KP20LE
e2e_wait_row 11 "   2"
contact QM5ABC "" IO91WM
e2e_wait_row 12 "   3"
e2e_keys M-4
e2e_wait_row 3 "BAND  - 1.3GHz"
contact QB1AA 7 JO59JW
e2e_wait_row 11 "   2"
e2e_keys M-2
e2e_wait_row 12 "   3"

e2e_keys M-x
e2e_wait "Are you sure ?  (Y/N)"
e2e_keys y
e2e_wait_exit 0

# The restart: the field is still on and the numbers are shown again.
e2e_start APRIL
e2e_past_startup
e2e_wait_row 2 "SERIAL :  ON"
e2e_wait_row 10 "QA2XY      59  59  1567 144M KP20LE"
e2e_wait_row 11 "QM5ABC     59  59       144M IO91WM"

command EDI
e2e_wait " EDI CONTEST ENTRY "
e2e_text "IARU R1 VHF"; e2e_keys Enter
e2e_text "SINGLE"; e2e_keys Enter
e2e_text "TRX 2M"; e2e_keys Enter
e2e_text "4 X 17 EL"; e2e_keys Enter
e2e_text "12;450"; e2e_keys Enter
e2e_text "100"; e2e_keys Enter
e2e_text "QA CLUB"; e2e_keys Enter
e2e_wait_row 19 "EDI OK -> APRIL_144 1296"

# Esc leaves the dialog and writes nothing.
command CABRILLO
e2e_wait " CABRILLO CONTEST ENTRY "
e2e_wait "IARU R1 VHF"
e2e_esc
e2e_wait_cursor 12 12
[ -e "$E2E_DIR/APRIL.CBR" ] && e2e_fail "Esc wrote the Cabrillo file"

# The values are offered as last given: Enter to the end writes the file.
command CABRILLO
e2e_wait "QA CLUB"
e2e_keys Enter Enter Enter Enter Enter Enter Enter
e2e_wait_row 19 "CABRILLO OK -> APRIL.CBR"

e2e_keys M-x
e2e_wait "Are you sure ?  (Y/N)"
e2e_keys y
e2e_wait_exit 0

python3 - "$E2E_DIR" <<'PY' || e2e_fail "entry files differ"
import os, sys
d = sys.argv[1]
def read(name):
    return open(os.path.join(d, name), "rb").read()

def ascii_crlf_lines(data):
    assert all(32 <= b < 127 or b in (13, 10) for b in data), "not 7-bit ASCII"
    assert data.endswith(b"\r\n") and b"\n" not in data.replace(b"\r\n", b""), "not CR LF lines"
    return data.decode("ascii").split("\r\n")[:-1]

# EDI: [REG1TEST;1], Key=value header, [Remarks], [QSORecords;N], records, [END;...].
def read_edi(name):
    lines = ascii_crlf_lines(read(name))
    assert lines[0] == "[REG1TEST;1]", lines[0]
    remarks = lines.index("[Remarks]")
    header = dict(l.split("=", 1) for l in lines[1:remarks])
    qso = next(i for i, l in enumerate(lines) if l.startswith("[QSORecords;"))
    count = int(lines[qso][len("[QSORecords;"):-1])
    records = [l.split(";") for l in lines[qso + 1:-1]]
    assert len(records) == count and all(len(r) == 15 for r in records), records
    assert lines[-1].startswith("[END;") and lines[-1].endswith("]"), lines[-1]
    return header, records

h, recs = read_edi("APRIL_144.EDI")
for key, want in [("TName", "IARU R1 VHF"), ("PCall", "QA1AB"), ("PWWLo", "JO59JW"),
                  ("PSect", "SINGLE"), ("PBand", "144 MHz"), ("PClub", "QA CLUB"),
                  ("STXEq", "TRX 2M"), ("SRXEq", "TRX 2M"), ("SAnte", "4 X 17 EL"),
                  ("SAntH", "12;450"), ("SPowe", "100"), ("CQSOs", "2;1"),
                  ("CQSOP", "1941"), ("CWWLs", "2;500;1"), ("CWWLB", "1000"),
                  ("CToSc", "2941"), ("CODXC", "QM5ABC;IO91WM;1156")]:
    assert h.get(key) == want, (key, h.get(key))
# Call, mode, sent report and number, received report and number, locator, points, new square.
got = [(r[2], r[3], r[4], r[5], r[6], r[7], r[9], r[10], r[12], r[14]) for r in recs]
assert got == [("QA2XY", "1", "59", "001", "59", "1567", "KP20LE", "785", "N", ""),
               ("QM5ABC", "1", "59", "002", "59", "", "IO91WM", "1156", "N", "")], got

h, recs = read_edi("APRIL_1296.EDI")
assert h["PBand"] == "1,3 GHz", h["PBand"]
assert [(r[2], r[5], r[7]) for r in recs] == [("QB1AA", "001", "007")], recs

# Cabrillo: START-OF-LOG: 3.0 first, END-OF-LOG: last, TAG: value between.
lines = ascii_crlf_lines(read("APRIL.CBR"))
assert lines[0] == "START-OF-LOG: 3.0" and lines[-1] == "END-OF-LOG:", lines
tags = {}
qsos = []
for l in lines[1:-1]:
    tag, value = l.split(":", 1)
    if tag == "QSO":
        qsos.append(value.split())
    else:
        tags[tag] = value.strip()
assert tags["CONTEST"] == "IARU R1 VHF" and tags["CALLSIGN"] == "QA1AB", tags
assert tags["CLUB"] == "QA CLUB" and tags["CATEGORY-POWER"] == "LOW", tags
# freq mode date time own-call sent(rst nr loc) call received(rst nr loc)
got = sorted((q[0], q[1], q[4], q[5], q[6], q[7], q[8], q[9], q[10], q[11]) for q in qsos)
assert got == sorted([
    ("144", "PH", "QA1AB", "59", "001", "JO59JW", "QA2XY", "59", "1567", "KP20LE"),
    ("144", "PH", "QA1AB", "59", "002", "JO59JW", "QM5ABC", "59", "000", "IO91WM"),
    ("1.2G", "PH", "QA1AB", "59", "001", "JO59JW", "QB1AA", "59", "007", "JO59JW")]), got

# The per-contact and settings files as the README describes them.
assert read("APRIL.QSX") == b"file=144 nr=1 rcvd=1567\r\nfile=~MI nr=1 rcvd=7\r\n", read("APRIL.QSX")
settings = read("APRIL.SET").decode("ascii").split("\r\n")
assert "SERIAL=ON" in settings and "CONTEST=IARU R1 VHF" in settings, settings
PY
