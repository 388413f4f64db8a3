/*
 * Turns contacts into points, bonuses and dupes by a table of rule rows. RecountBandFile walks a
 * band's records once in their order: ScoringBand picks each record's band, RuleDistanceKm gives
 * the distance or -1, RulePoints the points, and two sets remember the calls and squares already
 * met. The order of the records therefore decides which contact is the dupe and which earns the
 * bonus. The rule lookups hand out references into the constant table, which stay valid for the
 * life of the program.
 */
#include "scoring/contest_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>

#include "model/context.h"
#include "scoring/scoring.h"

namespace teskalo {

namespace {

// A recount's squares are copied on into the score state's list of worked squares, so unequal
// limits would drop squares or report a full list too early.
static_assert(kSquareListCapacity == kWorkedSquaresCapacity);

// Another contest's rules are one more row.
constexpr std::array<RuleSet, 2> kRuleSets{{
    // The log's own: the QRB truncated, at most 2000 km, times the band's
    // factor, and the band's bonus for each new square.
    {RuleSetId::Teskalo,
     "TESKALO",
     DistanceModel::LogQrb,
     0,
     Rounding::Truncate,
     0,
     2000,
     1,
     {1, 1, 1, 1, 2, 2, 3, 4, 5, 6},
     {500, 500, 300, 100, 100, 100, 100, 100, 100, 100},
     1,
     false,
     false},
    // IARU Region 1: 1 point per km between the locators' centres at 111.2 km
    // per degree, truncated, plus 1 km; no cap, no band factor, no bonus.
    {RuleSetId::Iaru,
     "IARU",
     DistanceModel::KmPerDegree,
     111.2,
     Rounding::Truncate,
     1,
     0,
     1,
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     1,
     true,
     true},
}};

double CentralAngleDegrees(const GeoPosition& a, const GeoPosition& b) {
    constexpr double kRadPerDeg = std::numbers::pi / 180;
    const double lat1 = a.Latitude * kRadPerDeg, lat2 = b.Latitude * kRadPerDeg;
    const double t =
        std::sin(lat1) * std::sin(lat2) +
        std::cos(lat1) * std::cos(lat2) * std::cos((a.Longitude - b.Longitude) * kRadPerDeg);
    // Rounding can leave the cosine for two equal points a hair above 1, where acos gives NaN and
    // the later cast to int would be undefined.
    return std::acos(std::clamp(t, -1.0, 1.0)) / kRadPerDeg;
}

int Rounded(Rounding round, double km) {
    return static_cast<int>(round == Rounding::Nearest ? std::round(km) : std::trunc(km));
}

bool IsLocatorOnBand(const RuleSet& rules, const std::string& loc, int band) {
    if (loc == EmptyLocatorMark || IsBadLocator(loc, EmptyLocatorMark)) return false;
    // The log keeps six characters; a sub-square of blanks would be field and square only.
    if (rules.FullLocatorOn50 && band == 1) return loc.size() >= 6 && loc[4] != ' ';
    return true;
}

}  // namespace

const RuleSet& RulesOf(RuleSetId id) {
    for (const RuleSet& r : kRuleSets)
        if (r.Id == id) return r;
    return kRuleSets.front();
}

const RuleSet& RulesOf(const LogSettings& settings) {
    return RulesOf(settings.Rules.value_or(RuleSetId::Teskalo));
}

std::span<const RuleSet> AllRuleSets() {
    return kRuleSets;
}

const RuleSet* FindRuleSet(std::string_view name) {
    for (const RuleSet& r : kRuleSets)
        if (name == r.Name) return &r;
    return nullptr;
}

int ScoringBand(int group, const QsoRecord& r) {
    if (group < kMicrowaveLogGroup) return group;
    const int band = BandOfLabel(r.Band.Str());
    // A label that names no microwave band, a lower band's included, ends up on the last row, so
    // such a record never takes a lower band's factor.
    return band < kMicrowaveLogGroup ? kBandCount : band;
}

int RuleDistanceKm(const RuleSet& rules, const GeoPosition& own, const std::string& locator,
                   int band) {
    const std::string loc = locator.substr(0, 6);
    if (!IsLocatorOnBand(rules, loc, band)) return -1;
    const GeoPosition there = LocatorToPosition(loc);
    const int km = rules.Distance == DistanceModel::LogQrb
                       ? QrbAndAzimuth(own, there).DistanceKm
                       : Rounded(rules.Round, CentralAngleDegrees(own, there) * rules.KmPerDegree);
    return km + rules.AddedKm;
}

int RulePoints(const RuleSet& rules, int distanceKm, int band) {
    // Under the log's own rules 2300 km on band 5 is cut to 2000 and doubled to 4000 points.
    const int km = rules.CapKm > 0 ? std::min(distanceKm, rules.CapKm) : distanceKm;
    return km * rules.PointsPerKm * rules.FactorOf(band);
}

int ScoredDistanceKm(const RuleSet& rules, int points, int band) {
    const int perKm = rules.PointsPerKm * rules.FactorOf(band);
    return perKm > 0 ? points / perKm : 0;
}

BandRecount RecountBandFile(const RuleSet& rules, const GeoPosition& own, int group,
                            std::span<const QsoRecord> records,
                            const std::function<bool(size_t)>& dupeElsewhere) {
    BandRecount out;
    out.Contacts.resize(records.size());
    std::set<std::pair<std::string, std::string>> calls;   // band label, normalised call
    std::set<std::pair<int, std::string>> squaresOfBands;  // band, square
    for (size_t i = 0; i < records.size(); ++i) {
        const QsoRecord& r = records[i];
        ContactScore& c = out.Contacts[i];
        const int band = ScoringBand(group, r);
        // The call is entered before the locator is looked at, so a contact without a valid
        // locator still makes a later one with the same call and label a dupe.
        c.Dupe = !calls.emplace(r.Band.Str(), NormaliseCall(r.Call.Str())).second;
        if (!c.Dupe && dupeElsewhere && dupeElsewhere(i)) c.Dupe = true;
        const int km = RuleDistanceKm(rules, own, r.Loc.Str(), band);
        if (km < 0) continue;
        c.Locator = r.Loc.Str().substr(0, 6);
        c.DistanceKm = km;
        if (c.Dupe) continue;
        c.Counts = true;
        // Points are 16 bits wide. The log's own rules reach at most 2000 times 6, or 12000; a new
        // row must keep its largest product below 32768.
        c.Points = static_cast<int16_t>(RulePoints(rules, km, band));
        const std::string square = c.Locator.substr(0, 4);
        if (!squaresOfBands.emplace(band, square).second) continue;
        c.NewSquare = true;
        if (std::find(out.Squares.begin(), out.Squares.end(), square) == out.Squares.end()) {
            // With the list full the contact keeps NewSquare and its points but gets no bonus; a
            // square already listed still earns one on another microwave band.
            if (out.Squares.size() == kSquareListCapacity) {
                out.SquareListFull = true;
                continue;
            }
            out.Squares.push_back(square);
        }
        c.Bonus = rules.BonusOf(band);
    }
    return out;
}

int SentSerial(const RuleSet& rules, std::span<const QsoRecord> earlier, const std::string& label,
               int slot) {
    if (!rules.SerialPerBand) return slot;
    return 1 +
           static_cast<int>(std::count_if(earlier.begin(), earlier.end(), [&](const QsoRecord& r) {
               return r.Band.Str() == label;
           }));
}

}  // namespace teskalo
