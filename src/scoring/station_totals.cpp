/*
 * Sums the contacts of a shared log per position and band. GatherStationTotals feeds this
 * position's records and the others' through CountContact, and Station merges one band over the
 * positions.
 */
#include "scoring/station_totals.h"

#include "model/locator.h"

namespace teskalo {

void CountContact(PositionTotals& totals, const QsoRecord& r) {
    const int band = BandOfLabel(r.Band.Str());
    if (band == 0) return;
    BandTotals& t = totals.Bands[static_cast<size_t>(band)];
    ++t.Contacts;
    t.Points += r.Points;
    const std::string square = r.Loc.Str().substr(0, 4);
    // A contact without a locator still adds its points, but no square.
    if (!square.empty() && square != EmptyLocatorMark.substr(0, 4)) t.Squares.insert(square);
}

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
    StationTotals totals;
    PositionTotals& own = totals.Positions.emplace_back();
    own.Position = ownPosition;
    // The reference stays valid here because nothing more is appended to Positions until this loop
    // has finished.
    for (const QsoRecord& r : ownContacts) CountContact(own, r);
    std::map<std::string, PositionTotals> byName;
    for (const auto& [key, other] : others) {
        PositionTotals& p = byName[other.Position];
        p.Position = other.Position;
        CountContact(p, other.Record);
    }
    for (auto& [name, p] : byName) totals.Positions.push_back(std::move(p));
    return totals;
}

}  // namespace teskalo
