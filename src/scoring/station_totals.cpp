#include "scoring/station_totals.h"

#include "model/locator.h"
#include "scoring/scoring.h"

namespace teskalo {

void CountContact(PositionTotals& totals, const QsoRecord& r, bool dupe) {
    const int band = BandOfLabel(r.Band.Str());
    if (band == 0) return;
    BandTotals& t = totals.Bands[static_cast<size_t>(band)];
    ++t.Contacts;
    t.Points += r.Points;
    // A dupe holds no square, as on the position's own statistics panel.
    if (dupe) return;
    const std::string square = r.Loc.Str().substr(0, 4);
    if (!square.empty() && square != EmptyLocatorMark.substr(0, 4)) t.Squares.insert(square);
}

namespace {

struct PositionContact {
    const std::string* Position;
    int Number;  // in that position's band log file: its own order
    const QsoRecord* Record;
};

// The dupes as each position's own recount finds them: the same station on
// the band logged before at that position, or first at another one. Only the
// contacts with the same station on the same band are compared.
std::vector<bool> FindDupes(const std::vector<PositionContact>& all) {
    std::map<std::pair<std::string, std::string>, std::vector<size_t>> sameStation;
    for (size_t i = 0; i < all.size(); ++i) {
        const QsoRecord& r = *all[i].Record;
        sameStation[{r.Band.Str(), NormaliseCall(r.Call.Str())}].push_back(i);
    }
    std::vector<bool> dupe(all.size(), false);
    for (const auto& [station, group] : sameStation)
        for (size_t i : group)
            for (size_t j : group) {
                const PositionContact &c = all[i], &o = all[j];
                if (i == j) continue;
                if (*o.Position == *c.Position ? o.Number < c.Number
                                               : CameFirstAtAnotherPosition(*o.Record, *c.Record))
                    dupe[i] = true;
            }
    return dupe;
}

}  // namespace

BandTotals StationTotals::Station(int band) const {
    BandTotals sum;
    for (const PositionTotals& p : Positions) {
        // The band is used as an index without a check, so it must lie in 0..kBandCount.
        const BandTotals& t = p.Bands[static_cast<size_t>(band)];
        sum.Contacts += t.Contacts;
        sum.Points += t.Points;
        sum.Squares.insert(t.Squares.begin(), t.Squares.end());
    }
    return sum;
}

StationTotals GatherStationTotals(const std::string& ownPosition,
                                  const std::vector<QsoRecord>& ownContacts,
                                  const std::map<std::string, OtherContact>& others) {
    std::vector<PositionContact> all;
    int n = 0;
    for (const QsoRecord& r : ownContacts) all.push_back({&ownPosition, ++n, &r});
    for (const auto& [key, other] : others)
        all.push_back({&other.Position, other.Number, &other.Record});
    const std::vector<bool> dupes = FindDupes(all);
    StationTotals totals;
    PositionTotals& own = totals.Positions.emplace_back();
    own.Position = ownPosition;
    std::map<std::string, PositionTotals> byName;
    for (size_t i = 0; i < all.size(); ++i) {
        const PositionContact& c = all[i];
        if (c.Position == &ownPosition) {
            CountContact(own, *c.Record, dupes[i]);
            continue;
        }
        PositionTotals& p = byName[*c.Position];
        p.Position = *c.Position;
        CountContact(p, *c.Record, dupes[i]);
    }
    for (auto& [name, p] : byName) totals.Positions.push_back(std::move(p));
    return totals;
}

}  // namespace teskalo
