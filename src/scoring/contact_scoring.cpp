#include <algorithm>
#include <functional>
#include <span>
#include <string>

#include "model/band_table.h"
#include "model/locator.h"
#include "scoring/contest_rules.h"
#include "scoring/scoring.h"

namespace teskalo {

namespace {

const std::string kEmptySquareMark = EmptyLocatorMark.substr(0, 4);

enum class SquareResult { New, Known, NoRoom };

// The square (field and square) of a locator: its first four characters.
std::string SquareOf(const QsoRecord& r) {
    return r.Loc.Str().substr(0, 4);
}

// Scans the list in order up to the first match or the first empty slot, and
// enters an unknown square there. A full list leaves the square out rather
// than overrunning the 150 slots.
SquareResult EnterSquare(ScoreState& score, const std::string& square) {
    if (square.empty() || square == kEmptySquareMark) return SquareResult::Known;
    for (std::string& slot : score.WorkedSquares) {
        if (slot == square) return SquareResult::Known;
        if (slot.empty()) {
            slot = square;
            return SquareResult::New;
        }
    }
    return SquareResult::NoRoom;
}

// Told once per band load (ResetBandState clears the flag), at the moment a
// bonus is withheld, so the operator sees it rather than a load overwriting it.
bool FirstSquareListFull(ScoreState& score) {
    if (score.SquareListFullReported) return false;
    score.SquareListFullReported = true;
    return true;
}

ModeTotal& TotalsOfMode(Context& ctx, int mode) {
    return ctx.Score.ModeTotals.at(static_cast<size_t>(mode));
}

int GroupInUse(const Context& ctx) {
    return BandLogGroup(ctx.Log.CurrentBand);
}

std::span<const QsoRecord> LoggedSlots(const Context& ctx, int upTo) {
    const Logbook& log = ctx.Log;
    const int last = std::min<int>({upTo, log.NextQso - 1, static_cast<int>(log.Slots.size()) - 1});
    if (last <= 0) return {};
    return std::span(log.Slots).subspan(1, static_cast<size_t>(last));
}

// The microwave bands share the list of squares, but each band has its own
// bonus: a square already listed is new on a band no counting contact of that
// band worked it in.
bool NewOnItsBand(const Context& ctx, int band, const std::string& square) {
    if (GroupInUse(ctx) < kMicrowaveLogGroup) return false;
    const auto earlier = LoggedSlots(ctx, ctx.Log.CurrentQso - 1);
    const BandRecount recount =
        RecountBandFile(RulesOf(ctx.Settings), ctx.OwnPosition, kMicrowaveLogGroup, earlier,
                        DupesOfOtherPositions(ctx, earlier));
    for (size_t i = 0; i < earlier.size(); ++i) {
        const ContactScore& c = recount.Contacts[i];
        if (c.Counts && ScoringBand(kMicrowaveLogGroup, earlier[i]) == band &&
            c.Locator.substr(0, 4) == square)
            return false;
    }
    return true;
}

}  // namespace

bool AddNewSquare(Context& ctx, const std::string& square) {
    return EnterSquare(ctx.Score, square.substr(0, 4)) == SquareResult::New;
}

bool ScoreContact(Context& ctx, QsoRecord& contact) {
    const std::string loc = contact.Loc.Str();
    if (IsBadLocator(loc, EmptyLocatorMark)) return false;
    const RuleSet& rules = RulesOf(ctx.Settings);
    // The contact's own band: a revision in the microwave file is scored with
    // its label's factor, whichever band is selected.
    const int band = ScoringBand(GroupInUse(ctx), contact);
    const int km = RuleDistanceKm(rules, ctx.OwnPosition, loc, band);
    if (km >= 0) {
        const int counted = rules.CapKm > 0 ? std::min(km, rules.CapKm) : km;
        ctx.Entry.QrbKm = ctx.Entry.DupeFlag ? 0 : static_cast<uint16_t>(counted);
    }
    const bool counts = km >= 0 && !ctx.Entry.DupeFlag;
    contact.Points = static_cast<int16_t>(counts ? RulePoints(rules, km, band) : 0);
    return true;
}

NewContactCredit CreditNewContact(Context& ctx, QsoRecord& contact) {
    NewContactCredit credit;
    ModeTotal& totals = TotalsOfMode(ctx, ctx.Log.CurrentMode);
    totals.Points += contact.Points;
    ++totals.Count;
    contact.Bonus = 0;
    // A dupe, or a contact without a locator, holds no square.
    const RuleSet& rules = RulesOf(ctx.Settings);
    const int band = ScoringBand(GroupInUse(ctx), contact);
    if (ctx.Entry.DupeFlag || RuleDistanceKm(rules, ctx.OwnPosition, contact.Loc.Str(), band) < 0)
        return credit;
    const std::string square = SquareOf(contact);
    bool bonus = false;
    switch (EnterSquare(ctx.Score, square)) {
        case SquareResult::New:
            ++ctx.Score.SquaresWorked;
            bonus = true;
            break;
        case SquareResult::NoRoom:
            credit.TellSquareListFull = FirstSquareListFull(ctx.Score);
            break;
        case SquareResult::Known:
            bonus = NewOnItsBand(ctx, band, square);
            break;
    }
    if (!bonus) return credit;
    contact.Bonus = rules.BonusOf(band);
    credit.NewSquare = contact.Bonus != 0;
    return credit;
}

void TakeRecountSquares(Context& ctx, const BandRecount& recount) {
    ScoreState& score = ctx.Score;
    score.WorkedSquares.fill(std::string());
    for (size_t i = 0; i < recount.Squares.size() && i < score.WorkedSquares.size(); ++i)
        score.WorkedSquares[i] = recount.Squares[i];
    score.SquaresWorked = static_cast<uint8_t>(recount.Squares.size());
}

BandRecount RecountLog(const Context& ctx) {
    const auto slots = LoggedSlots(ctx, ctx.Log.NextQso - 1);
    return RecountBandFile(RulesOf(ctx.Settings), ctx.OwnPosition, GroupInUse(ctx), slots,
                           DupesOfOtherPositions(ctx, slots));
}

std::vector<int> RecountTotals(Context& ctx, int index) {
    Logbook& log = ctx.Log;
    const auto slots = LoggedSlots(ctx, log.NextQso - 1);
    const std::function<bool(size_t)> others = DupesOfOtherPositions(ctx, slots);
    // The edited contact's dupe check has just run; it stands for it.
    const bool editedIsDupe = ctx.Entry.DupeFlag;
    const BandRecount recount = RecountBandFile(
        RulesOf(ctx.Settings), ctx.OwnPosition, GroupInUse(ctx), slots, [&](size_t i) {
            return (editedIsDupe && static_cast<int>(i) + 1 == index) || (others && others(i));
        });
    TakeRecountSquares(ctx, recount);
    ctx.Score.ModeTotals.fill(ModeTotal{});
    // The whole band as if typed in its present order: a correction that
    // frees a later dupe gives it its points back, and the bonus goes with the
    // first counting contact of each square. A mode that matches no name
    // counts under the mode before it, as when the log is loaded.
    std::vector<int> changed;
    int mode = log.CurrentMode;
    for (size_t i = 0; i < slots.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        QsoRecord& r = log.Slot(n);
        const ContactScore& c = recount.Contacts[i];
        if (r.Points != c.Points || r.Bonus != c.Bonus) {
            r.Points = c.Points;
            r.Bonus = c.Bonus;
            changed.push_back(n);
        }
        if (int m = ModeIndex(r.Mode.Str()); m != 0) mode = m;
        ModeTotal& totals = TotalsOfMode(ctx, mode);
        ++totals.Count;
        totals.Points += r.Points;
    }
    return changed;
}

}  // namespace teskalo
