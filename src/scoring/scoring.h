#pragma once
// Points, the new-square bonus, the duplicate check and the per-band totals.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/context.h"
#include "scoring/contest_rules.h"

namespace teskalo {

std::string NormaliseCall(const std::string& call);
// The earlier contacts a call matches: every dupe (the same normalised call on
// the band), and, until the first dupe, the calls that contain the text. The
// other positions' contacts on the band count as this position's own: all of
// them for the entry row, those not logged later for a revised contact.
struct DupeCheck {
    struct Line {
        int Slot = 0;          // this position's contact; 0 for another position's
        std::string Position;  // the other position that logged it, empty for this one
        QsoRecord Record;
        bool Dupe = false;
    };
    bool Dupe = false;
    std::vector<Line> Lines;  // this position's in log order, then the others' by position
};
DupeCheck FindDuplicates(const Context& ctx, const std::string& call, const std::string& bandLabel);
// For a recount of the log's slots 1.. (`slots`): whether another position's
// contact on the band, logged no later, makes slot i + 1 a dupe.
// Whether another position's contact with the same station on the band came
// before this one. The times hold minutes only: within one minute the contact
// is taken as the dupe when it was logged as one (no points), so a recount
// keeps what the dupe check found when it was typed and never takes the
// points from the position that logged the station first.
bool CameFirstAtAnotherPosition(const QsoRecord& other, const QsoRecord& own);
std::function<bool(size_t)> DupesOfOtherPositions(const Context& ctx,
                                                  std::span<const QsoRecord> slots);
// A contact as the check window lists it.
std::string CheckLineText(const QsoRecord& r);
bool AddNewSquare(Context& ctx, const std::string& square);
// Returns false when the locator is refused (the caller empties the field).
bool ScoreContact(Context& ctx, QsoRecord& contact);
inline constexpr char kSquareListFullText[] = "  Square list full: no bonus for new squares";
struct NewContactCredit {
    bool NewSquare = false;  // the contact earned the square bonus
    bool TellSquareListFull =
        false;  // a bonus was withheld for want of room, first time on the band
};
NewContactCredit CreditNewContact(Context& ctx, QsoRecord& contact);
// After an earlier contact was edited, or the rules changed: the whole band
// recounted as if typed in its present order (dupes, points, bonuses, the
// squares and the totals). Returns the slots whose points or bonus changed.
std::vector<int> RecountTotals(Context& ctx, int index);
// The log in memory recounted under the rules in use, nothing changed.
BandRecount RecountLog(const Context& ctx);
// The worked squares as a recount lists them.
void TakeRecountSquares(Context& ctx, const BandRecount& recount);

}  // namespace teskalo
