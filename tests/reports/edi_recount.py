#!/usr/bin/env python3
"""Recounts EDI (REG1TEST) files under a contest's rules, independently of the
logger: every record's dupe flag, points and new-square mark, and the claims
CQSOs, CQSOP, CWWLs, CWWLB, CToSc and CODXC, from the calls and locators alone.

    edi_recount.py TESKALO|IARU FILE.EDI ...

Prints one summary line per file and one line per difference; the exit status
is 1 when any difference was found.

TESKALO, the log's own rules: the distance from the own locator's centre by the
log's formula (angles divided by 57.29578, arctan of the central angle, 6377.020314
km per radian, 20010 km added on the far side), truncated; at most 2000 km; times
the band factor (1, 1, 1, 1, 2, 2, 3, 4, 5, 6 from 50 MHz to 47 GHz); the band's
bonus (500, 500, 300, then 100) for the first counting contact in each square.

IARU Region 1: the great-circle distance between the centres of the two
locators by the spherical law of cosines, 111.2 km per degree, truncated, plus
1 km; no band factor, no cap, no square bonus. A dupe scores 0; on 50 MHz a
locator of four characters is no locator.
"""

import math
import sys

BANDS = ["50 MHz", "144 MHz", "432 MHz", "1,3 GHz", "2,3 GHz", "3,4 GHz", "5,7 GHz",
         "10 GHz", "24 GHz", "47 GHz"]
TESKALO_FACTOR = [1, 1, 1, 1, 2, 2, 3, 4, 5, 6]
TESKALO_BONUS = [500, 500, 300, 100, 100, 100, 100, 100, 100, 100]


def normalise(call):
    """A call with its portable designators handled: only ten characters take
    part; from the end, a "/" at position 2..4 goes alone, one at 5 or later
    goes with everything after it."""
    c = list(call[:10])
    k = len(c)
    while k >= 1:
        if c[k - 1] == "/":
            if 2 <= k <= 4:
                del c[k - 1]
            elif k >= 5:
                del c[k - 1:]
        k -= 1
    return "".join(c)


def valid_locator(loc, band):
    if band == 0 and len(loc) == 4:
        return False
    if len(loc) != 6:
        return False
    ranges = ["AR", "AR", "09", "09", "AX", "AX"]
    return all(r[0] <= ch <= r[1] for ch, r in zip(loc, ranges))


def centre(loc):
    lon = -180 + 20 * (ord(loc[0]) - 65) + 2 * (ord(loc[2]) - 48) + (ord(loc[4]) - 65) / 12 + 1 / 24
    lat = -90 + 10 * (ord(loc[1]) - 65) + (ord(loc[3]) - 48) + (ord(loc[5]) - 65) / 24 + 1 / 48
    return lat, lon


def teskalo_km(a, b):
    (p1, l1), (p2, l2) = centre(a), centre(b)
    p1, l1, p2, l2 = (x / 57.29578 for x in (p1, l1, p2, l2))
    t = math.sin(p1) * math.sin(p2) + math.cos(p1) * math.cos(p2) * math.cos(l1 - l2)
    t = max(-1.0, min(1.0, t))
    s = math.sqrt(1 - t * t)
    d = 6377.020314 * (math.pi / 2 if t == 0 else math.atan(s / t))
    if t < 0:
        d += 20010
    return int(d)


def iaru_km(a, b):
    (p1, l1), (p2, l2) = centre(a), centre(b)
    r = math.radians
    t = math.sin(r(p1)) * math.sin(r(p2)) + math.cos(r(p1)) * math.cos(r(p2)) * math.cos(r(l1 - l2))
    return int(math.degrees(math.acos(max(-1.0, min(1.0, t)))) * 111.2) + 1


def rules(name, band):
    """(distance, points of a distance, bonus per square) on band index `band`."""
    if name == "IARU":
        return iaru_km, (lambda km: km), 0
    factor = TESKALO_FACTOR[band]
    return teskalo_km, (lambda km: min(km, 2000) * factor), TESKALO_BONUS[band]


def parse(path):
    header, records, section = {}, [], "head"
    with open(path, "rb") as f:
        raw = f.read()
    if any(b > 126 for b in raw):
        raise ValueError(f"{path}: not 7-bit ASCII")
    for line in raw.decode("ascii").split("\r\n"):
        if line.startswith("[QSORecords;"):
            section = "qso"
        elif line.startswith("[Remarks]"):
            section = "remarks"
        elif line.startswith("[END;"):
            section = "end"
        elif section == "head" and "=" in line:
            key, value = line.split("=", 1)
            header[key] = value
        elif section == "qso" and line:
            records.append(line.split(";"))
    return header, records


def recount(name, path):
    header, records = parse(path)
    band = BANDS.index(header["PBand"])
    distance, points_of, bonus = rules(name, band)
    own = header["PWWLo"]
    seen, squares = set(), []
    want_records, valid, qso_points, odx = [], 0, 0, None
    for rec in records:
        call, loc = rec[2], rec[9]
        dupe = normalise(call) in seen
        seen.add(normalise(call))
        points, new = 0, ""
        if valid_locator(loc, band) and not dupe:
            km = distance(own, loc)
            points = points_of(km)
            valid += 1
            qso_points += points
            if loc[:4] not in squares:
                squares.append(loc[:4])
                new = "N"
            if odx is None or km > odx[2]:
                odx = (call, loc, km)
        want_records.append((str(points), new, "D" if dupe else ""))
    claims = {
        "CQSOs": f"{valid};1",
        "CQSOP": str(qso_points),
        "CWWLs": f"{len(squares)};{bonus};1",
        "CWWLB": str(len(squares) * bonus),
        "CToSc": str(qso_points + len(squares) * bonus),
        "CODXC": ";".join(map(str, odx)) if odx else "",
    }
    differences = []
    for key, want in claims.items():
        if header.get(key) != want:
            differences.append(f"{key}: file {header.get(key)!r}, recount {want!r}")
    for n, (rec, want) in enumerate(zip(records, want_records), 1):
        got = (rec[10], rec[12], rec[14])
        if got != want:
            differences.append(f"record {n} {rec[2]} {rec[9]}: file {got}, recount {want}")
    return claims, len(records), differences


def main():
    name, paths = sys.argv[1], sys.argv[2:]
    failed = False
    for path in paths:
        claims, count, differences = recount(name, path)
        figures = " ".join(f"{k}={v}" for k, v in claims.items())
        print(f"{path.rsplit('/', 1)[-1]} {name}: {count} records, {figures}, "
              f"{len(differences)} differences")
        for d in differences:
            print("  " + d)
        failed = failed or bool(differences)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
