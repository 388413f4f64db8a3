/*
 * Composes the plain-text report of the loaded log and writes it to a file named after the log and
 * band. ReportDialog stores the operator's texts in the settings, from which HeadLines later takes
 * them. ContestReportText first refreshes the contacts per square in ctx.Score, then appends head,
 * squares, directions and the longest distances to one list of lines. WriteContestReport counts
 * the directions, saves the joined text and selects the log window.
 */
#include "reports/contest_report.h"

#include <algorithm>
#include <array>
#include <vector>

#include "model/band_table.h"
#include "platform/term/pc_colour.h"
#include "reports/contest_entry_dialog.h"
#include "reports/report_format.h"
#include "scoring/contest_rules.h"
#include "scoring/statistics.h"
#include "screen/log_window.h"

namespace teskalo {

namespace {

// The popup reaches column 72 so that a text of 35 characters fits after its label.
constexpr int kDialogRight = 72;
// These places must match the labels ReportDialog writes: "CONTEST NAME :" covers columns 5 to 18,
// so its text at 21 follows after two blanks.
constexpr std::array<DetailField, 3> kReportFields{{
    {21, 2, &ContestDetails::ContestName, kDetailTextLength},
    {15, 5, &ContestDetails::TxRx, kDetailTextLength},
    {15, 6, &ContestDetails::Antenna, kDetailTextLength},
}};
constexpr int kSquaresPerLine = 6;
constexpr int kDirectionsPerLine = 3;
constexpr int kTopDistances = 10;
constexpr int kMinListedKm = 2;
constexpr int kMaxListedKm = 3500;
// The statistics panel's divisors: ticks per hour and (rounded up) per minute.
constexpr uint32_t kTicksPerHour = 65535;
// The rounding up keeps the minutes below 60: the largest remainder, 65534, gives 59 here, while a
// divisor of 1092 would give 60.
constexpr uint32_t kTicksPerMinute = 1094;
// One byte, the degree sign of PC code page 437; it is not valid UTF-8 by itself.
constexpr char kDegree = '\xF8';

const std::string kIndent = "    ";

// The contacts of the loaded log. The report counts logged contacts only:
// the entry row may hold an unfinished locator, and a command typed while an
// earlier contact is revised must still see the contacts after it.
int LoggedContacts(const Context& ctx) {
    // NextQso is the entry row. In a new log it is 1, which gives 0 contacts, and the loops from 1
    // do not run.
    return ctx.Log.NextQso - 1;
}

// The indent comes on top of n: a rule of 72 is a line of 76 characters.
std::string Rule(char c, size_t n) {
    return kIndent + std::string(n, c);
}

// Pads with a blank, then turns it into a zero: 7 becomes " 7" and then "07".
std::string TwoPlaces(uint32_t value) {
    std::string text = PadNumber(static_cast<long>(value), 2);
    if (text[0] == ' ') text[0] = '0';
    return text;
}

// 100000 ticks are one hour with 34465 left over, which holds 31 whole minutes: "01:31".
std::string WorkedTime(uint32_t ticks) {
    return TwoPlaces(ticks / kTicksPerHour) + ":" +
           TwoPlaces(ticks % kTicksPerHour / kTicksPerMinute);
}

void CountSquareQsos(Context& ctx) {
    ScoreState& score = ctx.Score;
    // The counts live in ctx.Score and are added to below; without the reset a second report would
    // include those of the first.
    score.SquareQsoCount.fill(0);
    // Compares the first four characters of each locator, so JO31AB counts for JO31. Dupes are
    // counted too. The capacity test keeps the index inside the arrays should SquaresWorked exceed
    // it.
    for (int i = 0; i < score.SquaresWorked && i < kWorkedSquaresCapacity; ++i)
        for (int j = 1; j <= LoggedContacts(ctx); ++j)
            if (ctx.Log.Slot(j).Loc.View().substr(0, 4) == score.WorkedSquares[i])
                ++score.SquareQsoCount[i];
}

std::vector<std::string> HeadLines(const Context& ctx, uint32_t workedTicks) {
    const StationParams& st = ctx.Station;
    const ContestDetails& rep = ctx.Settings.Details;
    // Indexed by mode number: 1 is SSB, 2 CW, 3 AM and 4 FM, as the labels below pair them.
    const auto& totals = ctx.Score.ModeTotals;
    const int contacts = LoggedContacts(ctx);
    // A log without contacts shows 0.0 instead of dividing by zero.
    const double perQso = contacts > 0 ? static_cast<double>(TotalPoints(ctx)) / contacts : 0.0;
    return {
        "    C O N T E S T   -    " + rep.ContestName,
        "    CALL            -    " + st.OwnCall,
        "    LOCATOR         -    " + st.OwnLocator,
        "    BAND (MHz)      -    " + std::string(BandTable(ctx.Log.CurrentBand).FreqText),
        "    OPERATOR(s)     -    " + st.OperatorText,
        "    HOME ADR        -    " + st.HomeAddress,
        "    PORTABLE ADRESS -    " + st.PortableAddress,
        "    TOTAL QSO       -    " + std::to_string(TotalContacts(ctx)),
        "    TOTAT SCORE     -    " + std::to_string(TotalPoints(ctx)),
        Rule('-', 72),
        "    CW(Qso)   - " + PadNumber(totals[2].Count, 4) + "         SSB(Qso)  - " +
            PadNumber(totals[1].Count, 4),
        "    AM(Qso)   - " + PadNumber(totals[3].Count, 4) + "         FM (Qso)  - " +
            PadNumber(totals[4].Count, 4),
        "    WKD(Loc)  - " + PadNumber(ctx.Score.SquaresWorked, 4) + "         ODX (km)  -  " +
            PadNumber(OdxKm(ctx), 4),
        "    pts/QSO   - " + FixedOneDecimal(perQso, 6) + "       WKD TIME  -  " +
            WorkedTime(workedTicks),
        Rule('-', 72),
        "    RX/TX  :  " + rep.TxRx,
        "    ANT    :  " + rep.Antenna,
        std::string("    SOFT   :   TESKALO ver ") + kVersion,
        Rule('=', 72),
        "",
        "    LOCATORS WKD :",
        Rule('-', 14),
    };
}

// Six squares a line; after a sixth square a new line begins, also after the last.
void AddSquareLines(const Context& ctx, std::vector<std::string>& out) {
    std::string line = kIndent;
    const ScoreState& score = ctx.Score;
    for (int i = 0; i < score.SquaresWorked && i < kWorkedSquaresCapacity; ++i) {
        line += score.WorkedSquares[i] + " = " + PadNumber(score.SquareQsoCount[i], 3) + "; ";
        if ((i + 1) % kSquaresPerLine == 0) {
            out.push_back(line);
            line = kIndent;
        }
    }
    // Pushed whatever it holds, so a log without squares still gets a line with just the indent.
    out.push_back(line);
    out.push_back("");
}

void AddDirectionLines(const DirectionCounts& counts, std::vector<std::string>& out) {
    out.push_back("    DIRECTIONs WORKED :");
    out.push_back(Rule('-', 19));
    std::string line;
    for (int k = 1; k <= kDirectionSectors; ++k) {
        // Sector k ends at 22.5 times k degrees: k = 3 reads 45.0 to 67.5 and takes its count from
        // element 2.
        line += kIndent + FixedOneDecimal(22.5 * (k - 1), 5) + kDegree + "-" +
                FixedOneDecimal(22.5 * k, 5) + kDegree + " = " +
                PadNumber(counts[static_cast<size_t>(k - 1)], 3) + "   ";
        // The second condition writes out the last line even when it holds fewer than three
        // sectors.
        if (k % kDirectionsPerLine == 0 || k == kDirectionSectors) {
            out.push_back(line);
            line.clear();
        }
    }
    out.push_back("");
}

// The scored distance: points over the band's points per km under the rules.
int ScoredKm(const Context& ctx, const QsoRecord& r) {
    return ScoredDistanceKm(RulesOf(ctx.Settings), r.Points, BandOfLabel(r.Band.View()));
}

// The Number text with the blanks after its first character as zeros: "   7" -> " 007".
std::string Serial(const QsoRecord& r) {
    std::string text = r.Number.Str();
    // Starts at 1 because the first character must stay as it is: AddDistanceLines joins this text
    // directly to the sent report, and that blank keeps the two apart.
    for (size_t i = 1; i < text.size(); ++i)
        if (text[i] == ' ') text[i] = '0';
    return text;
}

void AddDistanceLines(const Context& ctx, std::vector<std::string>& out) {
    out.push_back("    TOP_10 by DISTANCE :");
    out.push_back(Rule('-', 21));
    std::vector<int> slots;
    for (int j = 1; j <= LoggedContacts(ctx); ++j) {
        // The lower limit drops contacts with a scored distance of 0 or 1 km, the upper one those
        // above 3500 km.
        const int km = ScoredKm(ctx, ctx.Log.Slot(j));
        if (km >= kMinListedKm && km <= kMaxListedKm) slots.push_back(j);
    }
    // Stable, so contacts with equal distances stay in log order and the earlier one ranks higher.
    std::stable_sort(slots.begin(), slots.end(), [&ctx](int a, int b) {
        return ScoredKm(ctx, ctx.Log.Slot(a)) > ScoredKm(ctx, ctx.Log.Slot(b));
    });
    // Shortens the list but must not lengthen it: resize would fill up with slot 0, which is
    // outside the logged contacts counted from 1.
    if (slots.size() > kTopDistances) slots.resize(kTopDistances);
    int rank = 0;
    for (int j : slots) {
        const QsoRecord& r = ctx.Log.Slot(j);
        out.push_back(kIndent + PadNumber(++rank, 2) + " " + r.Time.Str() + " " +
                      PadRight(r.Call.Str(), 10) + " " + r.RstSent.Str() + Serial(r) + "  " +
                      r.RstRcvd.Str() + " " + r.Band.Str() + " " + r.Mode.Str() + " " +
                      r.Loc.Str() + " " + PadNumber(ScoredKm(ctx, r), 4) + " km " +
                      PadNumber(r.Points, 4) + " pts");
    }
}

}  // namespace

bool ReportDialog(Context& ctx) {
    Console& con = ctx.Con;
    ctx.Popups.OpenPopup(con, 15, 7, kDialogRight, 15,
                         std::string(" REPORT LOG ") + BandTable(ctx.Log.CurrentBand).BandName, 10,
                         11);
    con.ClrScr();
    con.TextColor(colour::kWhite);
    con.WriteAt(5, 2, "CONTEST NAME :");
    con.WriteAt(5, 4, "RIG DESCRIPTION");
    con.WriteAt(5, 5, "TX/RX :");
    con.WriteAt(5, 6, "A N T :");
    // The fields edit this copy; the settings change after Enter on the last field, and Esc leaves
    // them alone.
    ContestDetails values = ctx.Settings.Details;
    ShowDetailFields(ctx, kReportFields, values);
    const bool accepted =
        EditFieldsInTurn(static_cast<int>(kReportFields.size()), [&ctx, &values](int field) {
            return EditDetailField(ctx, kReportFields[static_cast<size_t>(field)], values);
        });
    ctx.Popups.ClosePopup(con);
    if (accepted) ctx.Settings.Details = values;
    return accepted;
}

// Bands 1 to 3 have a digit each and all higher ones share 4: band 2 gives the ending .R2, band 7
// gives .R4.
char ReportDigit(int band) {
    return band <= 3 ? static_cast<char>('0' + band) : '4';
}

std::string ReportFileName(const std::string& logName, int band) {
    return logName + ".R" + ReportDigit(band);
}

std::string ReportFileName(const Context& ctx) {
    return ReportFileName(ctx.Log.LogName, ctx.Log.CurrentBand);
}

// Measures from the station's position to each locator, so unlike the top-ten list it does not
// depend on points and has no upper limit in km. Without a usable locator the result is 0.
uint16_t OdxKm(const Context& ctx) {
    uint16_t odx = 0;
    for (int j = 1; j <= LoggedContacts(ctx); ++j) {
        const std::string loc = ctx.Log.Slot(j).Loc.Str();
        // The empty mark and damaged locators have no position of their own.
        if (loc.empty() || IsBadLocator(loc, "")) continue;
        odx = std::max(odx, QrbAndAzimuth(ctx.OwnPosition, LocatorToPosition(loc)).DistanceKm);
    }
    return odx;
}

std::string ContestReportText(Context& ctx, const DirectionCounts& directions) {
    // Must run before AddSquareLines, which prints the counts it stores. This is also why ctx is
    // not const here.
    CountSquareQsos(ctx);
    // Declared outside the block so that the lock is held for the copy alone and not while the
    // text is built.
    uint32_t workedTicks = 0;
    {
        // The clock tick counts it: read it whole.
        TickGuard guard(ctx.TickMutex);
        workedTicks = ctx.Keyer.ActiveWorkedTime;
    }
    std::vector<std::string> lines = HeadLines(ctx, workedTicks);
    AddSquareLines(ctx, lines);
    AddDirectionLines(directions, lines);
    AddDistanceLines(ctx, lines);
    lines.push_back(Rule('=', 71));
    return Files::JoinLines(lines);
}

void WriteContestReport(Context& ctx) {
    const DirectionCounts directions = DirectionsWorked(ctx);
    // The text is complete before the file is opened for writing. If the write throws, the log
    // window is not selected.
    ctx.Disk.WriteWhole(ReportFileName(ctx), ContestReportText(ctx, directions));
    SelectLogWindow(ctx);
}

}  // namespace teskalo
