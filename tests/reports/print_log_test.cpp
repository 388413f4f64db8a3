// The print log file: cover sheet, page breaks and contact lines; the dialog.

#include "reports/print_log.h"

#include <gtest/gtest.h>

#include "reports/report_commands.h"
#include "reports/report_fixture.h"

namespace teskalo {
namespace {

using test::Crlf;
using test::Qso;
using test::Station;

// Splits a text into lines and drops the CR LF marks. The text must end in CR LF, because the next
// start is worked out from the mark just found; an empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The parentheses choose the constructor that takes a count, so Empty(2) is two empty strings,
// which Crlf turns into two bare CR LF pairs.
std::vector<std::string> Empty(int n) {
    return std::vector<std::string>(static_cast<size_t>(n));
}

// Joins blocks of lines in reading order. The left block is a copy that grows and is returned, so
// a chain of + works. A braced list cannot be an operand, which is why the blocks below spell out
// their vector type.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Five lines: the form feed on a line of its own, a blank line, the page number, and two blank
// lines before the first contact.
std::vector<std::string> PageBreak(int page) {
    return std::vector<std::string>{"\f", "",
                                    "                           PAGE : " + std::to_string(page)} +
           Empty(2);
}

TEST(PrintLog, WritesCoverSheetPageHeaderAndContactLines) {
    Station s;
    // Two kinds of contact: one with a locator, points and bonus, and one with the empty locator
    // mark. The second still counts in NR OF QSO and takes number 2, but adds no square, and its
    // line ends in CANCELLED! where the locator and points would stand.
    s.Load(2, {{.Call = "QA2XY",
                .Loc = "KP20LE",
                .Points = 785,
                .Bonus = 500,
                .Mode = "CW ",
                .Sent = "599",
                .Rcvd = "579"},
               {.Call = "QM5ABC", .Loc = EmptyLocatorMark, .Date = "010125", .Time = "0007"}});
    // The answers go in the order the dialog asks for them: contest name, TX/RX, antenna, power
    // and lines per page.
    s.Keys.Type("MARCH CONTEST").Enter().Type("TR 144").Enter().Type("4 x 17 el").Enter();
    s.Keys.Type("100").Enter().Type("30").Enter();
    PrintLogCommand(s.Ctx);
    const auto want = Empty(17) + std::vector<std::string>{"    ***** MARCH CONTEST 2026 *****"} +
                      Empty(3) +
                      std::vector<std::string>{
                          "       C  A  L  L       :  QA1AB",
                          "       LOCATOR          :  JO59JW",
                          "       B A N D          :  2M",
                          "       OPERATOR         :  QA1AB QA2CD",
                          "       HOME ADRESS      :  Street 1",
                          "       PORTABLE ADRESS  :  Hill 2",
                          "",
                          "       RIG DESCRIPTION",
                          "       ================",
                          "       TX/RX    : TR 144",
                          "       A N T    : 4 x 17 el",
                          "       SOFTWARE : TESKALO ver 3.4\xE1",
                      } +
                      Empty(2) +
                      std::vector<std::string>{
                          "       NR OF QSO        :  2",
                          "       TOTAL LOC WKD    :  1",
                          "       TOTAL POINTS     :  785",
                          "       TOTAL BONUS      :  500",
                      } +
                      Empty(2) +
                      std::vector<std::string>{
                          "     This is to certify that in the contest I have operated",
                          "     my station in accordance to the license resolution, contest",
                          "     rules and ham-spirit principle`s.",
                          "     Maximum power during the contest - 100 W",
                      } +
                      Empty(8) +
                      std::vector<std::string>{
                          "      DATE  22-12-2026                   SIGNATURE................"} +
                      PageBreak(2) +
                      std::vector<std::string>{
                          "    1  17-05-24  1803 CW   QA2XY      599 579 144M KP20LE  785 500",
                          "    2  01-01-25  0007 SSB  QM5ABC     59  59  144M CANCELLED!",
                      };
    // Compares the whole file, so a blank line too many or a shifted column fails. The year after
    // the contest name is not typed and does not come from the contacts, which are dated 2024 and
    // 2025; it agrees with the DATE line.
    EXPECT_EQ(s.ReadFile("APRIL.2M"), Crlf(want));
    // The message is still on the screen after the dialog's popups have closed.
    EXPECT_EQ(s.Row(19, 14, 41), " CONTEST LOG OK -> APRIL.2M ");
    EXPECT_EQ(s.Ctx.Settings.Details.Power, "100");
    EXPECT_EQ(s.Ctx.Popups.Depth(), 0u);
}

TEST(PrintLog, PagesBreakAfterEveryFullPage) {
    struct Case {
        int Contacts, PerPage;
        std::vector<std::pair<int, int>> Breaks;  // page number, contacts before it
    };
    // The cover sheet is page 1, so the first break is page 2 with no contacts before it. With 65
    // contacts at 30 a page, page 3 follows contact 30 and page 4 follows contact 60, leaving five
    // on the last page.
    const Case cases[] = {
        {65, 30, {{2, 0}, {3, 30}, {4, 60}}},
        // A full last page is followed by the next page's header and nothing else.
        {30, 30, {{2, 0}, {3, 30}}},
        {0, 30, {{2, 0}}},
        {71, 70, {{2, 0}, {3, 70}}},
    };
    for (const Case& c : cases) {
        Station s;
        std::vector<Qso> log(static_cast<size_t>(c.Contacts),
                             Qso{.Call = "QA2XY", .Loc = "JO60AA"});
        s.Load(2, log);
        // Set directly, because PrintLogText builds the text without the dialog that would ask for
        // it.
        s.Ctx.Reports.LinesPerPage = c.PerPage;
        const auto lines = Lines(PrintLogText(s.Ctx));
        std::vector<std::pair<int, int>> breaks;
        int contacts = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == "\f") {
                // The text before the number is 27 spaces and the seven characters of "PAGE : ",
                // so the number starts at offset 34. The contacts counted so far are stored with
                // it.
                breaks.push_back({std::stoi(lines[i + 2].substr(34)), contacts});
                EXPECT_EQ(lines[i + 1], "");
                EXPECT_EQ(lines[i + 2].substr(0, 34), "                           PAGE : ");
            }
            // The cover sheet names QA1AB and QA2CD but not QA2XY, so only contact lines are
            // counted.
            if (lines[i].starts_with(" ") && lines[i].find("QA2XY") != std::string::npos)
                ++contacts;
        }
        EXPECT_EQ(breaks, c.Breaks) << c.Contacts;
        EXPECT_EQ(contacts, c.Contacts);
        const int lastPage = c.Breaks.back().first;
        ASSERT_GE(lines.size(), 3u);
        // True for 30 contacts at 30 a page and also for an empty log. The text then ends with the
        // page number and its two blank lines, which puts the number third from the end.
        if (c.Contacts % c.PerPage == 0) {
            EXPECT_EQ(lines[lines.size() - 3],
                      "                           PAGE : " + std::to_string(lastPage));
        }
    }
}

TEST(PrintLog, FileAndBandLineFollowThePrintExtension) {
    // Bands 4 and 10 share the extension MIC, but their band line reads MICROWAVE, so the line is
    // not simply a copy of the extension.
    const std::tuple<int, const char*, const char*> cases[] = {{1, "APRIL.6M", "6M"},
                                                               {3, "APRIL.70C", "70C"},
                                                               {4, "APRIL.MIC", "MICROWAVE"},
                                                               {10, "APRIL.MIC", "MICROWAVE"}};
    for (const auto& [band, file, line] : cases) {
        Station s;
        s.Load(band, {});
        WritePrintLog(s.Ctx);
        const std::string text = s.ReadFile(file);
        // The CR LF belongs to the text searched for, so a longer band name that merely begins the
        // same way does not match.
        EXPECT_NE(text.find(std::string("       B A N D          :  ") + line + "\r\n"),
                  std::string::npos)
            << file;
        EXPECT_NE(text.find("       NR OF QSO        :  0\r\n"), std::string::npos);
    }
}

TEST(PrintLog, PageLengthIsAskedUntilItIsThirtyToSeventy) {
    Station s;
    s.Load(2, {});
    s.Keys.Type("CUP").Enter().Type("TRX").Enter().Type("YAGI").Enter().Type("12345").Enter();
    // Four refused answers: no number, one below the range, one above it, and nothing at all. The
    // field has to ask again after each of them.
    s.Keys.Type("abc").Enter().Type("29").Enter().Type("71").Enter().Type("").Enter();
    s.Keys.Type("30").Enter();
    PrintDialog(s.Ctx);
    EXPECT_EQ(s.Ctx.Reports.LinesPerPage, 30);
    EXPECT_EQ(s.Ctx.Settings.Details.ContestName, "CUP");
    EXPECT_EQ(s.Ctx.Settings.Details.TxRx, "TRX");
    EXPECT_EQ(s.Ctx.Settings.Details.Antenna, "YAGI");
    // The power field keeps four characters, so the fifth digit typed is lost.
    EXPECT_EQ(s.Ctx.Settings.Details.Power, "1234");
    // No keys are left over, so the dialog read on through the refused answers and ended at the
    // accepted 30.
    EXPECT_EQ(s.Keys.Remaining(), 0u);
    // A leading space or plus sign is accepted. Below, a letter after the digits, such as the O in
    // "3O", makes the whole answer invalid.
    for (const char* ok : {"30", "70", "45", " 50", "+30"})
        EXPECT_TRUE(ParseLinesPerPage(ok)) << ok;
    for (const char* bad : {"29", "71", "abc", "", "3O", "-30", "30x"}) {
        EXPECT_FALSE(ParseLinesPerPage(bad)) << bad;
    }
}

TEST(PrintLog, DialogShowsItsLabelsAndTheDeclaration) {
    Station s;
    s.Load(2, {});
    s.Keys.Type("CUP").Enter().Type("TRX").Enter().Type("YAGI").Enter().Type("50").Enter();
    // The script stops before the page length, so the dialog ends by exception while waiting there
    // and its popup stays on the screen to be read.
    EXPECT_THROW(PrintDialog(s.Ctx), test::ScriptExhausted);
    // The interior starts at screen column 16, row 8.
    EXPECT_NE(s.Row(7, 15, 65).find(" CONTEST  LOG  PRINTING 144MHz "), std::string::npos);
    EXPECT_EQ(s.Row(9, 20, 38), "CONTEST NAME :  CUP");
    EXPECT_EQ(s.Row(10, 20, 34), "RIG DESCRIPTION");
    EXPECT_EQ(s.Row(13, 20, 38), "POWER (W) :     50 ");
    EXPECT_EQ(s.Row(15, 16, 56), "   This is to certify that in the contest");
    // The low four bits are the text colour, here blue, taken at the T of "This".
    EXPECT_EQ(s.AttrAt(19, 15) & 0x0F, 1);
    // The page length is typed at interior column 23, over the label's colon.
    EXPECT_EQ(s.Row(20, 20, 37), "Lines  /  page    ");
    EXPECT_EQ(s.Row(20, 47, 61), "(range 30 - 70)");
    // The cursor position counts from 0 and Row from 1, hence the + 1. Interior column 23 is
    // screen column 16 + 22 = 38.
    EXPECT_EQ(s.Con.CursorScreenColumn() + 1, 38);
    EXPECT_EQ(s.Con.CursorScreenRow() + 1, 20);
}

}  // namespace
}  // namespace teskalo
