// The REPORT and PRINTLOG commands typed into the CALL field of the running
// program: the way out of their dialogs, the values offered from NAME.SET and
// kept back there, and the question before an existing file is replaced.

#include "reports/report_commands.h"

#include <gtest/gtest.h>

#include "support/running_station.h"

namespace teskalo {
namespace {

using test::RunningStation;

// The message row as the operator reads it, without the blanks after it.
std::string MessageRow(const RunningStation& s) {
    std::string row = s.Row(19, 15, 50);
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

struct Command {
    const char* Name;
    const char* File;
    int Lines;  // the dialog's lines, the page length included
};
constexpr Command kReport{"REPORT", "APRIL.R2", 3};
constexpr Command kPrintLog{"PRINTLOG", "APRIL.2M", 5};

// Enter through the offered texts; PRINTLOG's page length is typed anew.
void AcceptDialog(test::ScriptKeyboard& k, const Command& c) {
    k.Type(c.Name).Enter();
    for (int i = 0; i < 3; ++i) k.Enter();
    if (c.Lines == 5) k.Enter().Type("30").Enter();
}

TEST(ReportCommands, EscOnEveryLineOfTheDialogLeavesWritingNothing) {
    for (const Command& c : {kReport, kPrintLog}) {
        for (int line = 0; line < c.Lines; ++line) {
            SCOPED_TRACE(std::string(c.Name) + " line " + std::to_string(line + 1));
            RunningStation s;
            s.WriteFile("APRIL.SET", "CONTEST=OLD CUP\r\nTXRX=FT-847\r\n");
            s.Contact("QA2XY", "KP20LE");
            s.Keys.Type(c.Name).Enter();
            for (int i = 0; i < line; ++i) s.Keys.Enter();
            // Typed and then given up: neither the text nor a page length stays.
            s.Keys.Type(line == 4 ? "45" : "NEW").Esc();
            EXPECT_EQ(s.Run(), -1);
            EXPECT_EQ(s.Ctx.Popups.Depth(), 0u);
            EXPECT_FALSE(s.FileExists(c.File));
            ContestDetails old;
            old.ContestName = "OLD CUP";
            old.TxRx = "FT-847";
            EXPECT_EQ(s.Ctx.Settings.Details, old);
            EXPECT_EQ(s.Ctx.Reports.LinesPerPage, 30);
            EXPECT_EQ(MessageRow(s), "");
        }
    }
}

TEST(ReportCommands, AnExistingFileIsReplacedOnlyAfterYes) {
    for (const Command& c : {kReport, kPrintLog}) {
        for (const char* answer : {"n", "y"}) {
            SCOPED_TRACE(std::string(c.Name) + " " + answer);
            RunningStation s;
            s.WriteFile(c.File, "old");
            s.Contact("QA2XY", "KP20LE");
            AcceptDialog(s.Keys, c);
            std::string question;
            s.Keys.Do([&] { question = s.Row(22); }).Type(answer);
            EXPECT_EQ(s.Run(), -1);
            EXPECT_NE(question.find(std::string("File ") + c.File + " exist! Overwrite? Y/N"),
                      std::string::npos)
                << question;
            const bool yes = *answer == 'y';
            EXPECT_EQ(s.ReadFile(c.File) == "old", !yes);
            EXPECT_EQ(MessageRow(s).find(c.File) != std::string::npos, yes) << MessageRow(s);
            EXPECT_EQ(s.Ctx.Popups.Depth(), 0u);
        }
    }
}

// NAME.SET's texts are offered (a text of 35 characters whole on its line), Enter
// takes them into the files, and what is typed over them goes back at quit.
TEST(ReportCommands, DialogsOfferTheSettingsAndKeepWhatIsTyped) {
    const std::string contest = "IARU REGION 1 UHF/MICROWAVE CONTEST";
    RunningStation s;
    s.WriteFile("APRIL.SET",
                "CONTEST=" + contest + "\r\nTXRX=FT-847\r\nANTENNA=4x17 el\r\nPOWER=100\r\n");
    s.Contact("QA2XY", "KP20LE");
    std::string reportName, reportTxRx, printName, printRig, printPower;
    s.Keys.Type("REPORT").Enter().Do([&] {
        reportName = s.Row(9, 20, 71);
        reportTxRx = s.Row(12, 20, 35);
    });
    s.Keys.Enter().Enter().Enter();
    s.Keys.Type("PRINTLOG").Enter().Do([&] {
        printName = s.Row(9, 20, 71);
        printRig = s.Row(10, 20, 71);
        printPower = s.Row(13, 20, 38);
    });
    s.Keys.Enter().Enter();
    for (int i = 0; i < 7; ++i) s.Keys.Key(Char(key::kBackspace));
    s.Keys.Type("GP").Enter().Enter().Type("30").Enter();
    s.Quit();
    EXPECT_EQ(s.Run(), 0);

    EXPECT_EQ(reportName, "CONTEST NAME :  " + contest + " ");
    EXPECT_EQ(reportTxRx, "TX/RX :   FT-847");
    EXPECT_EQ(printName, "CONTEST NAME :  " + contest + " ");
    EXPECT_EQ(printRig, "RIG DESCRIPTION" + std::string(37, ' '));
    EXPECT_EQ(printPower, "POWER (W) :     100");

    const std::string report = s.ReadFile("APRIL.R2");
    EXPECT_TRUE(report.starts_with("    C O N T E S T   -    " + contest + "\r\n")) << report;
    EXPECT_NE(report.find("    RX/TX  :  FT-847\r\n    ANT    :  4x17 el\r\n"), std::string::npos);
    const std::string print = s.ReadFile("APRIL.2M");
    EXPECT_NE(print.find("       TX/RX    : FT-847\r\n       A N T    : GP\r\n"),
              std::string::npos);
    EXPECT_NE(print.find("Maximum power during the contest - 100 W\r\n"), std::string::npos);
    const std::string set = s.ReadFile("APRIL.SET");
    EXPECT_NE(set.find("CONTEST=" + contest + "\r\n"), std::string::npos) << set;
    EXPECT_NE(set.find("ANTENNA=GP\r\n"), std::string::npos) << set;
}

}  // namespace
}  // namespace teskalo
