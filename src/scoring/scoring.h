#pragma once
// Points, the new-square bonus, the duplicate check and the per-band totals.

#include <string>
#include <vector>

#include "model/context.h"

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
// After an earlier contact was edited: the squares, the totals and every
// contact's bonus rebuilt from the log. Returns the slots whose bonus changed.
std::vector<int> RecountTotals(Context& ctx, int index);

}  // namespace teskalo
