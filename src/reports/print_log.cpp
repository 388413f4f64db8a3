/*
 * Builds the paper log as one list of lines, a cover sheet followed by numbered pages of contacts,
 * and writes it to a file named after the log and the band. PrintDialog is meant to run first: it
 * fills in the contest details and the page length that PrintLogText later reads from the context.
 * The totals on the cover come from the running log and score, the contacts from the log's slots 1
 * to NextQso - 1. WritePrintLog ends by selecting the log window.
 */
#include "reports/print_log.h"

#include <array>
#include <cctype>
#include <vector>

#include "model/band_table.h"
#include "platform/term/pc_colour.h"
#include "reports/contest_entry_dialog.h"
#include "reports/report_format.h"
#include "scoring/statistics.h"
#include "screen/form_field_editor.h"
#include "screen/log_window.h"

namespace teskalo {

namespace {

constexpr int kPageLengthPlaces = 3;

// The popup reaches column 72 so that a text of 35 characters fits after its label.
constexpr int kDialogRight = 72;
constexpr std::array<DetailField, 4> kPrintFields{{
    {21, 2, &ContestDetails::ContestName, kDetailTextLength},
    {21, 4, &ContestDetails::TxRx, kDetailTextLength},
    {21, 5, &ContestDetails::Antenna, kDetailTextLength},
    {21, 6, &ContestDetails::Power, kPowerTextLength},
}};
// The page length has no entry in kPrintFields; it takes the index after the last one, 4, which
// PrintDialog tests for.
constexpr int kPageLengthField = static_cast<int>(kPrintFields.size());

// The page length is typed anew each time; a text that is not a page length is
// asked again (kNone keeps the dialog on this field).
uint8_t EditPageLength(Context& ctx, std::string& text, int& linesPerPage) {
    // The field is blanked first so that digits from a rejected try do not stay on the screen.
    ctx.Con.WriteAt(23, 13, std::string(kPageLengthPlaces, ' '));
    FormFieldKeys keys;
    keys.Capacity = kPageLengthPlaces;
    const uint8_t code = FormFieldEditor(ctx, 23, 13, kPageLengthPlaces, text, keys);
    if (code != exitcode::kEnter) return code;
    // linesPerPage changes only here, on an accepted number. After "20" the typed text is cleared
    // and the earlier value stays.
    if (auto n = ParseLinesPerPage(text)) {
        linesPerPage = *n;
        return code;
    }
    text.clear();
    return exitcode::kNone;
}

void AddEmpty(std::vector<std::string>& out, int n) {
    out.insert(out.end(), static_cast<size_t>(n), "");
}

std::string BandLine(int band) {
    // The extension "MIC" is a shortened word, completed here to "MICROWAVE"; other bands print
    // their extension as it is.
    std::string ext = BandTable(band).PrintExt;
    return ext == "MIC" ? ext + "ROWAVE" : ext;
}

std::vector<std::string> CoverSheet(Context& ctx) {
    const StationParams& st = ctx.Station;
    const ContestDetails& rep = ctx.Settings.Details;
    // One reading of the clock serves both the year in the title and the signature date, so the
    // two agree.
    const CivilDate today = ctx.Clock.Date();
    std::vector<std::string> out;
    AddEmpty(out, 17);
    out.push_back("    ***** " + rep.ContestName + " " + std::to_string(today.Year) + " *****");
    AddEmpty(out, 3);
    out.push_back("       C  A  L  L       :  " + st.OwnCall);
    out.push_back("       LOCATOR          :  " + st.OwnLocator);
    out.push_back("       B A N D          :  " + BandLine(ctx.Log.CurrentBand));
    out.push_back("       OPERATOR         :  " + st.OperatorText);
    out.push_back("       HOME ADRESS      :  " + st.HomeAddress);
    out.push_back("       PORTABLE ADRESS  :  " + st.PortableAddress);
    AddEmpty(out, 1);
    out.push_back("       RIG DESCRIPTION");
    out.push_back("       ================");
    out.push_back("       TX/RX    : " + rep.TxRx);
    out.push_back("       A N T    : " + rep.Antenna);
    out.push_back(std::string("       SOFTWARE : TESKALO ver ") + kVersion);
    AddEmpty(out, 2);
    // NextQso is the number the next contact will get, so the count of contacts is one less: 58
    // gives 57.
    out.push_back("       NR OF QSO        :  " + std::to_string(ctx.Log.NextQso - 1));
    out.push_back("       TOTAL LOC WKD    :  " + std::to_string(ctx.Score.SquaresWorked));
    out.push_back("       TOTAL POINTS     :  " + std::to_string(TotalPoints(ctx)));
    out.push_back("       TOTAL BONUS      :  " + std::to_string(TotalBonus(ctx)));
    AddEmpty(out, 2);
    out.push_back("     This is to certify that in the contest I have operated");
    out.push_back("     my station in accordance to the license resolution, contest");
    out.push_back("     rules and ham-spirit principle`s.");
    out.push_back("     Maximum power during the contest - " + rep.Power + " W");
    AddEmpty(out, 8);
    out.push_back("      DATE  " + std::to_string(today.Day) + "-" + std::to_string(today.Month) +
                  "-" + std::to_string(today.Year) +
                  "                   SIGNATURE................");
    return out;
}

// Each break adds five list entries that do not count towards LinesPerPage, which counts contacts
// only.
void AddPageBreak(std::vector<std::string>& out, int page) {
    out.push_back("\f");
    AddEmpty(out, 1);
    out.push_back("                           PAGE : " + std::to_string(page));
    AddEmpty(out, 2);
}

// DDMMYY as DD-MM-YY; a short date gives short pieces.
std::string DashedDate(const std::string& date) {
    // substr throws when it starts beyond the end, so a piece that is not there becomes empty:
    // "2305" gives "23-05-".
    const auto piece = [&date](size_t from) {
        return from < date.size() ? date.substr(from, 2) : "";
    };
    return piece(0) + "-" + piece(2) + "-" + piece(4);
}

std::string ContactLine(const QsoRecord& r) {
    std::string line = std::string(" ").append(r.Number.Str()) + "  " + DashedDate(r.Date.Str()) +
                       "  " + r.Time.Str() + " " + r.Mode.Str() + "  " +
                       PadRight(r.Call.Str(), 10) + " " + r.RstSent.Str() + " " + r.RstRcvd.Str() +
                       " " + r.Band.Str() + " ";
    // A record with the empty-locator mark prints as cancelled, without locator, points or bonus.
    if (r.Loc == EmptyLocatorMark) return line + "CANCELLED!";
    return line + r.Loc.Str() + " " + PadNumber(r.Points, 4) + " " + PadNumber(r.Bonus, 3);
}

}  // namespace

std::optional<int> ParseLinesPerPage(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t digitsFrom = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    // At most four digits keep stoi within int; leftover characters, trailing blanks among them,
    // are refused. " +50" gives 50, while "-50" parses and then fails the range.
    if (i == digitsFrom || i - digitsFrom > 4 || i != text.size()) return std::nullopt;
    const int n = std::stoi(text);
    if (n < kMinLinesPerPage || n > kMaxLinesPerPage) return std::nullopt;
    return n;
}

bool PrintDialog(Context& ctx) {
    Console& con = ctx.Con;
    ctx.Popups.OpenPopup(
        con, 15, 7, kDialogRight, 23,
        std::string(" CONTEST  LOG  PRINTING ") + BandTable(ctx.Log.CurrentBand).BandName + " ", 10,
        11);
    con.ClrScr();
    con.TextColor(colour::kWhite);
    con.WriteAt(5, 2, "CONTEST NAME :");
    con.WriteAt(5, 3, "RIG DESCRIPTION");
    con.WriteAt(5, 4, "TX/RX     :");
    con.WriteAt(5, 5, "A N T     :");
    con.WriteAt(5, 6, "POWER (W) :");
    con.WriteAt(5, 13, "Lines  /  page     :       (range 30 - 70)");
    con.TextColor(colour::kBlue);
    con.GotoXY(1, 8);
    for (const char* line :
         {"   This is to certify that in the contest",
          "   I have operated my station in accordance ",
          "   to the license resolution, contest rules", "   and ham-spirit principle`s."}) {
        con.Write(line);
        con.NewLine();
    }
    // Editing works on copies, so Esc in the last field still leaves the context's details and
    // page length as they were.
    ContestDetails values = ctx.Settings.Details;
    ShowDetailFields(ctx, kPrintFields, values);
    std::string pageLength;
    int linesPerPage = ctx.Reports.LinesPerPage;
    const bool accepted = EditFieldsInTurn(kPageLengthField + 1, [&](int field) {
        if (field == kPageLengthField) {
            con.TextColor(colour::kWhite);
            return EditPageLength(ctx, pageLength, linesPerPage);
        }
        con.TextColor(colour::kBlue);
        return EditDetailField(ctx, kPrintFields[static_cast<size_t>(field)], values);
    });
    // Closed before the result is tested, so Esc and Enter both leave without the popup.
    ctx.Popups.ClosePopup(con);
    if (!accepted) return false;
    ctx.Settings.Details = values;
    ctx.Reports.LinesPerPage = linesPerPage;
    return true;
}

std::string PrintLogFileName(const std::string& logName, int band) {
    return logName + "." + BandTable(band).PrintExt;
}

std::string PrintLogFileName(const Context& ctx) {
    return PrintLogFileName(ctx.Log.LogName, ctx.Log.CurrentBand);
}

std::string PrintLogText(Context& ctx) {
    std::vector<std::string> lines = CoverSheet(ctx);
    // The cover sheet counts as page 1, so the contacts start on page 2.
    int page = 2;
    AddPageBreak(lines, page);
    const int perPage = ctx.Reports.LinesPerPage;
    for (int i = 1; i < ctx.Log.NextQso; ++i) {
        lines.push_back(ContactLine(ctx.Log.Slot(i)));
        // With 50 per page, contact 50 is followed by the heading of page 3. perPage must not be
        // zero here; the dialog admits only 30 to 70.
        if (i % perPage == 0) AddPageBreak(lines, ++page);
    }
    return Files::JoinLines(lines);
}

void WritePrintLog(Context& ctx) {
    ctx.Disk.WriteWhole(PrintLogFileName(ctx), PrintLogText(ctx));
    SelectLogWindow(ctx);
}

}  // namespace teskalo
