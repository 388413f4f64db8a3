#pragma once
// A station with a small log written to the band log files and loaded through
// the real band switch, so that totals and squares are those the program keeps.

#include <string>
#include <vector>

#include "database/band_log.h"
#include "model/qso_record.h"
#include "support/harness.h"

namespace teskalo::test {

struct Qso {
    std::string Call, Loc;
    int Points = 0, Bonus = 0;
    std::string Mode = "SSB", Sent = "59 ", Rcvd = "59 ";
    std::string Band = "144M", Date = "170524", Time = "1803";
};

// The CW contact of the export examples.
inline const Qso kCwExample{.Call = "QQ1QQ",
                            .Loc = "JO59JW",
                            .Mode = "CW ",
                            .Sent = "599",
                            .Rcvd = "579",
                            .Band = "144M",
                            .Date = "170524",
                            .Time = "1803"};

inline QsoRecord MakeRecord(int number, const Qso& q) {
    QsoRecord r;
    r.Number = NumberText(number);
    r.Date = q.Date;
    r.Time = q.Time;
    r.Call = q.Call;
    r.RstSent = q.Sent;
    r.RstRcvd = q.Rcvd;
    r.Band = q.Band;
    r.Mode = q.Mode;
    r.Loc = q.Loc;
    r.Points = static_cast<int16_t>(q.Points);
    r.Bonus = static_cast<int16_t>(q.Bonus);
    return r;
}

inline std::string RecordsBytes(const std::vector<Qso>& qsos) {
    std::string bytes;
    for (size_t i = 0; i < qsos.size(); ++i) {
        const RecordBytes b = SerializeQso(MakeRecord(static_cast<int>(i) + 1, qsos[i]));
        bytes.append(b.begin(), b.end());
    }
    return bytes;
}

struct Station : Harness {
    Station() {
        Ctx.Log.LogName = "APRIL";
        Ctx.Station.OwnCall = "QA1AB";
        Ctx.Station.OwnLocator = "JO59JW";
        Ctx.Station.OperatorText = "QA1AB QA2CD";
        Ctx.Station.HomeAddress = "Street 1";
        Ctx.Station.PortableAddress = "Hill 2";
        Ctx.OwnPosition = LocatorToPosition("JO59JW");
    }
    // Writes the band's log file on disk.
    void WriteBand(int band, const std::vector<Qso>& qsos) {
        WriteFile(Files::DiskName(BandLogFileName(Ctx.Log.LogName, band)), RecordsBytes(qsos));
    }
    // Writes the band's log file and loads it as the band in use.
    void Load(int band, const std::vector<Qso>& qsos) {
        WriteBand(band, qsos);
        SwitchBandFile(Ctx, band);
    }
};

// The bytes of CR LF ended lines.
inline std::string Crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

}  // namespace teskalo::test
