/*
 * Supplies the steps that entry writers share: reading the log into plain values, recounting it
 * per band and writing the finished files. GatherContestLog does the reading, and BandEntries then
 * works from that ContestLog alone, without the Context. A writer turns the band entries into
 * EntryFile texts and gives them to WriteEntryFiles, which reports the result as an ExportOutcome.
 */
#include "reports/contest_entry.h"

#include <algorithm>
#include <span>

#include "model/band_table.h"
#include "model/locator.h"
#include "platform/files/runtime_error.h"
#include "reports/adif_export.h"
#include "reports/report_format.h"
#include "scoring/contest_rules.h"

namespace teskalo {

namespace {

EntryContact MakeEntryContact(const ContestLog& log, ContactKey key, const QsoRecord& r,
                              const ContactScore& score) {
    EntryContact c;
    c.Record = r;
    c.Key = key;
    c.SentNumber = SerialDigits(r.Number.View());
    // The received number is not part of the record; it is looked up by the contact's key, so the
    // key must match the record's place in its file.
    c.RcvdNumber = SerialDigits(log.Extras.RcvdNumber(key));
    c.Locator = score.Locator;
    c.Dupe = score.Dupe;
    c.NewSquare = score.NewSquare;
    c.Points = score.Points;
    c.Bonus = score.Bonus;
    c.DistanceKm = score.DistanceKm;
    return c;
}

// Totals, dates and the best DX, once the contacts are in.
void TotalBand(BandEntry& band) {
    // The dates span every contact, dupes included; the sums below the skip take in just those
    // that count.
    for (size_t i = 0; i < band.Contacts.size(); ++i) {
        const EntryContact& c = band.Contacts[i];
        const std::string date = AdifDate(c.Record.Date.Str());
        if (band.FirstDate.empty() || date < band.FirstDate) band.FirstDate = date;
        if (band.LastDate.empty() || date > band.LastDate) band.LastDate = date;
        if (c.Dupe || c.Locator.empty()) continue;
        ++band.ValidContacts;
        band.QsoPoints += c.Points;
        band.Bonus += c.Bonus;
        if (c.NewSquare) ++band.Squares;
        // The strict comparison keeps the earlier contact when two distances are equal. Odx is an
        // index, so it stays right when the entry is copied or moved.
        if (!band.Odx || c.DistanceKm > band.Contacts[*band.Odx].DistanceKm) band.Odx = i;
    }
}

}  // namespace

ContestLog GatherContestLog(const Context& ctx, const ContactExtras& extras,
                            const ContestDetails& details) {
    ContestLog log;
    log.LogName = ctx.Log.LogName;
    log.Station = ctx.Station;
    log.Details = details;
    log.Extras = extras;
    // When no rule set has been chosen, the program's own rules apply.
    log.Rules = ctx.Settings.Rules.value_or(RuleSetId::Teskalo);
    for (int group : kExportBandFiles)
        log.BandFiles[static_cast<size_t>(group - 1)] = ReadBandLogRecords(ctx, group);
    return log;
}

std::vector<BandEntry> BandEntries(const ContestLog& log) {
    const RuleSet& rules = RulesOf(log.Rules);
    const GeoPosition own = LocatorToPosition(log.Station.OwnLocator.substr(0, 6));
    std::array<BandEntry, kBandCount> bands;
    for (int group = 1; group <= kMicrowaveLogGroup; ++group) {
        const auto& records = log.BandFiles[static_cast<size_t>(group - 1)];
        // The file is recounted whole: the microwave bands share its list of squares.
        const BandRecount recount = RecountBandFile(rules, own, group, records);
        // The recount is read in step with the records: result i belongs to record i.
        for (size_t i = 0; i < records.size(); ++i) {
            // Positions in a key start at 1, so the first record of group 2 has the key {2, 1}.
            const ContactKey key{group, static_cast<int>(i) + 1};
            // One group can feed several bands, as the microwave file does; the scoring band picks
            // the entry, not the group.
            const auto b = static_cast<size_t>(ScoringBand(group, records[i]) - 1);
            bands[b].Contacts.push_back(
                MakeEntryContact(log, key, records[i], recount.Contacts[i]));
        }
    }
    std::vector<BandEntry> entries;
    for (int b = 1; b <= kBandCount; ++b) {
        BandEntry& band = bands[static_cast<size_t>(b - 1)];
        if (band.Contacts.empty()) continue;
        band.Band = b;
        band.BonusPerSquare = rules.BonusOf(b);
        band.Multiplier = rules.Multiplier;
        TotalBand(band);
        entries.push_back(std::move(band));
    }
    return entries;
}

ExportOutcome WriteEntryFiles(const Files& files, const std::vector<EntryFile>& entry,
                              bool replace) {
    ExportOutcome outcome;
    if (entry.empty()) return outcome;
    if (!replace) {
        // All names are checked before the first write, so one existing file holds back the whole
        // set.
        for (const EntryFile& f : entry)
            if (files.Exists(f.Name)) outcome.Existing.push_back(f.Name);
        if (!outcome.Existing.empty()) {
            outcome.Status = ExportOutcome::Result::Exists;
            return outcome;
        }
    }
    for (const EntryFile& f : entry) {
        // Catches RuntimeError alone; any other exception passes through to the caller.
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
