#include <algorithm>
#include <string>

#include "model/band_table.h"
#include "model/locator.h"
#include "scoring/scoring.h"

namespace teskalo {

namespace {

constexpr uint16_t kDistanceCapKm = 2000;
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

// The square bonus of the contact's own band: the microwave bands share one log.
int16_t SquareBonusOf(const Context& ctx, const QsoRecord& r) {
    for (int band = 1; band <= kBandCount; ++band)
        if (BandLabel(band) == r.Band.View()) return BandTable(band).SquareBonus;
    return BandTable(ctx.Log.CurrentBand).SquareBonus;
}

ModeTotal& TotalsOfMode(Context& ctx, int mode) {
    return ctx.Score.ModeTotals.at(static_cast<size_t>(mode));
}

}  // namespace

bool AddNewSquare(Context& ctx, const std::string& square) {
    return EnterSquare(ctx.Score, square.substr(0, 4)) == SquareResult::New;
}

bool ScoreContact(Context& ctx, QsoRecord& contact) {
    const std::string loc = contact.Loc.Str();
    if (IsBadLocator(loc, EmptyLocatorMark)) return false;
    if (loc != EmptyLocatorMark) {
        const GeoPosition there = LocatorToPosition(loc);
        uint16_t km = std::min(QrbAndAzimuth(ctx.OwnPosition, there).DistanceKm, kDistanceCapKm);
        if (ctx.Entry.DupeFlag) km = 0;
        ctx.Entry.QrbKm = km;
        contact.Points = static_cast<int16_t>(BandTable(ctx.Log.CurrentBand).PointFactor * km);
    }
    return true;
}

NewContactCredit CreditNewContact(Context& ctx, QsoRecord& contact) {
    NewContactCredit credit;
    ModeTotal& totals = TotalsOfMode(ctx, ctx.Log.CurrentMode);
    totals.Points += contact.Points;
    // A dupe in a new square still earns the bonus: the flag is not consulted.
    switch (EnterSquare(ctx.Score, SquareOf(contact))) {
        case SquareResult::New:
            ++ctx.Score.SquaresWorked;
            contact.Bonus = BandTable(ctx.Log.CurrentBand).SquareBonus;
            credit.NewSquare = true;
            break;
        case SquareResult::NoRoom:
            credit.TellSquareListFull = FirstSquareListFull(ctx.Score);
            break;
        case SquareResult::Known:
            break;
    }
    ++totals.Count;
    return credit;
}

std::vector<int> RecountTotals(Context& ctx, int index) {
    Logbook& log = ctx.Log;
    if (ctx.Entry.DupeFlag) log.Slot(index).Points = 0;
    ScoreState& score = ctx.Score;
    score.WorkedSquares.fill(std::string());
    score.SquaresWorked = 0;
    score.ModeTotals.fill(ModeTotal{});
    // The bonus goes with the first contact of each square in log order, as
    // when each was logged: an edit that moves a contact into another square
    // takes the bonus along. A mode that matches no name counts under the mode
    // before it, as when the log is loaded.
    std::vector<int> bonusChanged;
    int mode = log.CurrentMode;
    const int last = std::min<int>(log.NextQso - 1, static_cast<int>(log.Slots.size()) - 1);
    for (int n = 1; n <= last; ++n) {
        QsoRecord& r = log.Slot(n);
        const bool isNew = EnterSquare(score, SquareOf(r)) == SquareResult::New;
        if (isNew) ++score.SquaresWorked;
        const int16_t bonus = isNew ? SquareBonusOf(ctx, r) : int16_t{0};
        if (r.Bonus != bonus) {
            r.Bonus = bonus;
            bonusChanged.push_back(n);
        }
        if (int m = ModeIndex(r.Mode.Str()); m != 0) mode = m;
        ModeTotal& totals = TotalsOfMode(ctx, mode);
        ++totals.Count;
        totals.Points += r.Points;
    }
    return bonusChanged;
}

}  // namespace teskalo
