#pragma once
// The totals of a station whose positions share one log: contacts, points and
// worked squares per band and position, and the whole station's per band.

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/band_table.h"
#include "model/net_station.h"
#include "model/qso_record.h"

namespace teskalo {

struct BandTotals {
    int Contacts = 0;
    int32_t Points = 0;
    std::set<std::string> Squares;  // the first four characters of the locators
    bool operator==(const BandTotals&) const = default;
};

struct PositionTotals {
    std::string Position;
    std::array<BandTotals, kBandCount + 1> Bands;  // [1]..[10]
};

// Adds a contact under the band its label names, as the statistics panel
// counts it (a dupe's square left out); a record of no known band is left out.
void CountContact(PositionTotals& totals, const QsoRecord& r, bool dupe);

struct StationTotals {
    std::vector<PositionTotals> Positions;  // this position first, then the others by name
    // The whole station on a band: contacts and points added up, a square that
    // several positions worked counted once.
    BandTotals Station(int band) const;
};

StationTotals GatherStationTotals(const std::string& ownPosition,
                                  const std::vector<QsoRecord>& ownContacts,
                                  const std::map<std::string, OtherContact>& others);

}  // namespace teskalo
