#pragma once
// A contest log over three band files for the entry writers: 144 and 432 MHz
// and the microwave file with 1.3 and 10 GHz contacts; dupes, contacts without
// a locator, one beyond 2000 km, revised contacts, and received numbers logged
// for some contacts and not for others. Each contact states what the entry
// must claim for it.

#include <string>
#include <vector>

#include "database/contact_extras_file.h"
#include "model/contact_extras.h"
#include "reports/contest_entry.h"
#include "reports/report_fixture.h"

namespace teskalo::test {

struct EntryCase {
    int Group;            // band log file: 2 = 144, 3 = 432, 4 = microwave
    Qso Q;                // the record as the band log file holds it
    std::string Typed;    // the received number typed when it was logged, "" none
    std::string Revised;  // the number it was revised to later, "" not revised
    // What the entry claims.
    bool Dupe = false, NewSquare = false;
    int Points = 0;
    std::string Loc, RcvdNr;
};

// From JO59JW: KP20LE 785 km, IO91WM 1156 km, QF56OD 15935 km.
inline std::vector<EntryCase> EntryCases() {
    const std::string none = EmptyLocatorMark;
    return {
        // 144 MHz
        {2,
         {"QA9AAA", "KP20LE", 785, 500, "CW ", "599", "579", "144M", "170524", "1803"},
         "15",
         "",
         false,
         true,
         785,
         "KP20LE",
         "015"},
        {2,
         {"QB1XX", "IO91WM", 1156, 500, "SSB", "59 ", "57 ", "144M", "170524", "1810"},
         "",
         "",
         false,
         true,
         1156,
         "IO91WM",
         ""},
        {2,
         {"QA9AAA/P", "KP20LE", 0, 0, "CW ", "599", "599", "144M", "170524", "1822"},
         "16",
         "",
         true,
         false,
         0,
         "KP20LE",
         "016"},
        // Its locator was taken away after it was scored: the points stayed in the record.
        {2,
         {"QC2ZZ", none, 300, 0, "SSB", "59 ", "59 ", "144M", "170524", "1900"},
         "7",
         "",
         false,
         false,
         0,
         "",
         "007"},
        {2,
         {"QD3DX", "QF56OD", 2000, 500, "SSB", "59 ", "55 ", "144M", "180524", "0105"},
         "0123",
         "",
         false,
         true,
         2000,
         "QF56OD",
         "123"},
        // Scored as QE4RV, then its call was revised to an earlier one: a dupe now.
        {2,
         {"QB1XX", "KP20LE", 785, 0, "FM ", "59 ", "59 ", "144M", "180524", "0130"},
         "20",
         "21",
         true,
         false,
         0,
         "KP20LE",
         "021"},
        // 432 MHz: the same station again is no dupe on another band.
        {3,
         {"QA9AAA", "KP20LE", 785, 300, "SSB", "59 ", "59 ", "432M", "170524", "1822"},
         "1",
         "",
         false,
         true,
         785,
         "KP20LE",
         "001"},
        {3,
         {"QF5NL", "", 0, 0, "AM ", "59 ", "58 ", "432M", "170524", "1845"},
         "",
         "",
         false,
         false,
         0,
         "",
         ""},
        {3,
         {"QA9AAA", "KP20LE", 0, 0, "SSB", "59 ", "59 ", "432M", "170524", "1850"},
         "",
         "",
         true,
         false,
         0,
         "KP20LE",
         ""},
        // Microwave: one file, two bands, each with its own squares.
        {4,
         {"QA9AAA", "KP20LE", 785, 100, "CW ", "599", "599", "1.3G", "170524", "1700"},
         "2",
         "",
         false,
         true,
         785,
         "KP20LE",
         "002"},
        {4,
         {"QA9AAA", "KP20LE", 3140, 100, "CW ", "599", "589", "10 G", "170524", "1710"},
         "3",
         "",
         false,
         true,
         3140,
         "KP20LE",
         "003"},
        {4,
         {"QG6MW", "IO91WM", 1156, 100, "SSB", "59 ", "59 ", "1.3G", "170524", "1720"},
         "",
         "",
         false,
         true,
         1156,
         "IO91WM",
         ""},
        {4,
         {"QA9AAA/P", "KP20LE", 0, 0, "CW ", "599", "599", "10 G", "170524", "1730"},
         "4",
         "",
         true,
         false,
         0,
         "KP20LE",
         "004"},
    };
}

// The contacts of one band log file, with their positions in it.
struct PlacedCase {
    int Number;
    EntryCase Case;
};
inline std::vector<PlacedCase> CasesOfGroup(const std::vector<EntryCase>& cases, int group) {
    std::vector<PlacedCase> placed;
    for (const EntryCase& c : cases)
        if (c.Group == group) placed.push_back({static_cast<int>(placed.size()) + 1, c});
    return placed;
}

inline const ContestDetails kDetails{.ContestName = "IARU R1 UHF",
                                     .Section = "SINGLE",
                                     .TxRx = "TRX 2000",
                                     .Antenna = "2x9 el",
                                     .AntennaHeight = "12;450",
                                     .Power = "100",
                                     .Club = "QRO Club"};

// The station with the cases in its band log files and their numbers in the
// extras file, logged and revised as the entry loop stores them.
struct EntryStation : Station {
    explicit EntryStation(const std::vector<EntryCase>& cases = EntryCases()) {
        ContactExtras extras;
        for (int group = 2; group <= 4; ++group) {
            std::vector<Qso> qsos;
            for (const PlacedCase& p : CasesOfGroup(cases, group)) {
                qsos.push_back(p.Case.Q);
                StoreNewContactExtra(Disk, "APRIL", extras, {group, p.Number}, {p.Case.Typed, {}});
            }
            if (!qsos.empty()) WriteBand(group, qsos);
        }
        for (int group = 2; group <= 4; ++group)
            for (const PlacedCase& p : CasesOfGroup(cases, group))
                if (!p.Case.Revised.empty())
                    StoreRevisedContactExtra(Disk, "APRIL", extras, {group, p.Number},
                                             {p.Case.Revised, {}});
    }
    // The log as the command gathers it, the extras read back from their file.
    ContestLog Gather(const ContestDetails& details = kDetails) const {
        return GatherContestLog(Ctx, ReadContactExtras(Disk, "APRIL").Extras, details);
    }
    // The records of a band log file as they stand on disk.
    std::vector<QsoRecord> BandRecords(int group) const {
        const std::string bytes = ReadFile(Files::DiskName(BandLogFileName("APRIL", group)));
        std::vector<QsoRecord> records;
        for (size_t at = 0; at + kQsoRecordSize <= bytes.size(); at += kQsoRecordSize)
            records.push_back(DeserializeQso(reinterpret_cast<const uint8_t*>(bytes.data()) + at));
        return records;
    }
};

// The serial number of the n-th contact of a band file as the exchange sends it.
inline std::string ThreeDigits(int n) {
    std::string s = std::to_string(n);
    return s.size() < 3 ? std::string(3 - s.size(), '0') + s : s;
}

inline std::string WithoutBlanks(std::string s) {
    std::erase(s, ' ');
    return s;
}

}  // namespace teskalo::test
