#include "reports/contest_entry.h"

#include <algorithm>
#include <span>

#include "model/band_table.h"
#include "model/locator.h"
#include "platform/files/runtime_error.h"
#include "reports/adif_export.h"
#include "reports/report_format.h"
#include "scoring/scoring.h"

namespace teskalo {

namespace {

// The band a contact of a band log file belongs to. The microwave file holds
// seven bands told apart by the label; a label of no microwave band counts as
// the last band, as the other exports count an unknown label.
int BandOfContact(int group, const QsoRecord& r) {
    if (group < kMicrowaveLogGroup) return group;
    const int band = BandOfLabel(r.Band.View());
    return band < kMicrowaveLogGroup ? kBandCount : band;
}

std::string ValidLocator(const QsoRecord& r) {
    const std::string loc = r.Loc.Str();
    return IsBadLocator(loc, "") ? std::string() : loc;
}

// The dupe rule of the entry loop: an earlier contact on the band whose call
// is the same once normalised and whose band label is the same.
bool IsDupe(std::span<const EntryContact> earlier, const QsoRecord& r) {
    const std::string call = NormaliseCall(r.Call.Str());
    return std::any_of(earlier.begin(), earlier.end(), [&](const EntryContact& e) {
        return e.Record.Band == r.Band.View() && NormaliseCall(e.Record.Call.Str()) == call;
    });
}

EntryContact MakeEntryContact(const ContestLog& log, const GeoPosition& own, ContactKey key,
                              const QsoRecord& r) {
    EntryContact c;
    c.Record = r;
    c.Key = key;
    c.SentNumber = SerialDigits(r.Number.View());
    c.RcvdNumber = SerialDigits(log.Extras.RcvdNumber(key));
    c.Locator = ValidLocator(r);
    if (!c.Locator.empty())
        c.DistanceKm = QrbAndAzimuth(own, LocatorToPosition(c.Locator)).DistanceKm;
    return c;
}

// Dupes, new squares, points, totals and the best DX, once the contacts are in.
void ScoreBand(BandEntry& band) {
    std::vector<std::string> squares;
    for (size_t i = 0; i < band.Contacts.size(); ++i) {
        EntryContact& c = band.Contacts[i];
        c.Dupe = IsDupe(std::span(band.Contacts).first(i), c.Record);
        const std::string date = AdifDate(c.Record.Date.Str());
        if (band.FirstDate.empty() || date < band.FirstDate) band.FirstDate = date;
        if (band.LastDate.empty() || date > band.LastDate) band.LastDate = date;
        if (c.Dupe) continue;
        ++band.ValidContacts;
        if (c.Locator.empty()) continue;
        c.Points = c.Record.Points;
        band.QsoPoints += c.Points;
        band.Bonus += c.Record.Bonus;
        const std::string square = c.Locator.substr(0, 4);
        if (std::find(squares.begin(), squares.end(), square) == squares.end()) {
            squares.push_back(square);
            c.NewSquare = true;
        }
        if (!band.Odx || c.DistanceKm > band.Contacts[*band.Odx].DistanceKm) band.Odx = i;
    }
    band.Squares = static_cast<int>(squares.size());
}

}  // namespace

ContestLog GatherContestLog(const Context& ctx, const ContactExtras& extras,
                            const ContestDetails& details) {
    ContestLog log;
    log.LogName = ctx.Log.LogName;
    log.Station = ctx.Station;
    log.Details = details;
    log.Extras = extras;
    for (int group : kExportBandFiles)
        log.BandFiles[static_cast<size_t>(group - 1)] = ReadBandLogRecords(ctx, group);
    return log;
}

std::vector<BandEntry> BandEntries(const ContestLog& log) {
    const GeoPosition own = LocatorToPosition(log.Station.OwnLocator.substr(0, 6));
    std::array<BandEntry, kBandCount> bands;
    for (int group = 1; group <= kMicrowaveLogGroup; ++group) {
        const auto& records = log.BandFiles[static_cast<size_t>(group - 1)];
        for (size_t i = 0; i < records.size(); ++i) {
            const ContactKey key{group, static_cast<int>(i) + 1};
            BandEntry& band = bands[static_cast<size_t>(BandOfContact(group, records[i]) - 1)];
            band.Contacts.push_back(MakeEntryContact(log, own, key, records[i]));
        }
    }
    std::vector<BandEntry> entries;
    for (int b = 1; b <= kBandCount; ++b) {
        BandEntry& band = bands[static_cast<size_t>(b - 1)];
        if (band.Contacts.empty()) continue;
        band.Band = b;
        ScoreBand(band);
        entries.push_back(std::move(band));
    }
    return entries;
}

ExportOutcome WriteEntryFiles(const Files& files, const std::vector<EntryFile>& entry,
                              bool replace) {
    ExportOutcome outcome;
    if (entry.empty()) return outcome;
    if (!replace) {
        for (const EntryFile& f : entry)
            if (files.Exists(f.Name)) outcome.Existing.push_back(f.Name);
        if (!outcome.Existing.empty()) {
            outcome.Status = ExportOutcome::Result::Exists;
            return outcome;
        }
    }
    for (const EntryFile& f : entry) {
        try {
            files.WriteWhole(f.Name, f.Bytes);
        } catch (const RuntimeError& e) {
            outcome.Status = ExportOutcome::Result::Failed;
            outcome.FailedFile = f.Name;
            outcome.Reason = e.Reason();
            return outcome;
        }
        outcome.Written.push_back(f.Name);
    }
    outcome.Status = ExportOutcome::Result::Written;
    return outcome;
}

}  // namespace teskalo
