#pragma once
// Contest rules as data: how a contact's distance becomes points, which
// contacts count, and the bonus per new square, one row per rule set. The
// recount of a band log file under a row is the one scoring the screen, the
// band records and every export use, so they cannot disagree.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/band_table.h"
#include "model/locator.h"
#include "model/log_settings.h"
#include "model/qso_record.h"

namespace teskalo {

enum class DistanceModel : uint8_t {
    LogQrb,       // the locator maths' QRB (6377 km per radian, the far-side shortening)
    KmPerDegree,  // the central angle in degrees times KmPerDegree (law of cosines)
};
enum class Rounding : uint8_t { Truncate, Nearest };

struct RuleSet {
    RuleSetId Id;
    const char* Name;  // as RULES= writes it
    DistanceModel Distance;
    double KmPerDegree;  // KmPerDegree only
    Rounding Round;
    int AddedKm;  // after rounding: 1 makes a contact in the own sub-square score 1
    int CapKm;    // 0: no cap
    int PointsPerKm;
    std::array<uint8_t, kBandCount> BandFactor;   // by band table row
    std::array<int16_t, kBandCount> SquareBonus;  // per new square, by band table row
    int Multiplier;                               // of the band's total (the EDI band multiplier)
    // On 50 MHz a locator of only field and square is no locator.
    bool FullLocatorOn50;
    // The sent serial counts per band (each microwave band from 001), not per file.
    bool SerialPerBand;

    uint8_t FactorOf(int band) const { return BandFactor.at(static_cast<size_t>(band - 1)); }
    int16_t BonusOf(int band) const { return SquareBonus.at(static_cast<size_t>(band - 1)); }
};

const RuleSet& RulesOf(RuleSetId id);
const RuleSet& RulesOf(const LogSettings& settings);
std::span<const RuleSet> AllRuleSets();
// The row named so (upper case), or null.
const RuleSet* FindRuleSet(std::string_view name);
inline bool IsDefaultRules(RuleSetId id) {
    return id == RuleSetId::Teskalo;
}

// The band a record of band log file `group` (1..4) is scored on: the file's
// band, in the microwave file the band its label names (an unknown label
// counts as the last band).
int ScoringBand(int group, const QsoRecord& r);

// The rule's distance from the own position (the centre of the own locator)
// to a locator, in km after rounding and the added km, without the cap; -1
// when `locator` is no locator on `band`.
int RuleDistanceKm(const RuleSet& rules, const GeoPosition& own, const std::string& locator,
                   int band);
// The points of a counting contact at that distance.
int RulePoints(const RuleSet& rules, int distanceKm, int band);
// The distance a contact's points were scored for (the report's distance list).
int ScoredDistanceKm(const RuleSet& rules, int points, int band);

struct ContactScore {
    bool Dupe = false;       // an earlier contact on the band has the call (dupe rule)
    bool Counts = false;     // no dupe, and a locator that is one on the band
    bool NewSquare = false;  // the first counting contact in its square on the band
    int16_t Points = 0;      // 0 unless it counts
    int16_t Bonus = 0;       // the square's bonus when NewSquare and the list had room
    int DistanceKm = 0;      // the rule's distance, uncapped; 0 without a locator
    std::string Locator;     // empty when the contact has no locator on its band
};

struct BandRecount {
    std::vector<ContactScore> Contacts;  // one per record, in file order
    // The squares of the counting contacts in order of first contact, at most
    // kSquareListCapacity (the log's list; a square beyond it earns no bonus).
    std::vector<std::string> Squares;
    bool SquareListFull = false;  // a square found no room in the list
};

inline constexpr size_t kSquareListCapacity = 150;

// Recounts a band log file as if it had been typed in its present order.
// `dupeElsewhere` (may be empty) marks records that another position's
// contacts make dupes.
BandRecount RecountBandFile(const RuleSet& rules, const GeoPosition& own, int group,
                            std::span<const QsoRecord> records,
                            const std::function<bool(size_t)>& dupeElsewhere = {});

// The serial sent with the contact at position `slot` of the file: the
// position, or under per-band serials one more than the earlier contacts with
// the same band label.
int SentSerial(const RuleSet& rules, std::span<const QsoRecord> earlier, const std::string& label,
               int slot);

}  // namespace teskalo
