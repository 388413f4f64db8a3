// The EDI and CABRILLO commands typed into the CALL field of the running
// program: the dialog, the files it leads to, the question before a file is
// replaced, and what the operator is told when nothing can be written.

#include "reports/entry_commands.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "database/settings_file.h"
#include "reports/cabrillo_parser.h"
#include "reports/edi_parser.h"
#include "support/serial_station.h"

namespace teskalo {
namespace {

using test::SerialStation;

// Three contacts on 144 MHz (two with numbers) and one on 1.3 GHz.
void LogContacts(SerialStation& s) {
    s.Contact("QA2XY", "15", "KP20LE").Contact("QM5ABC", "", "IO91WM");
    s.Contact("QA3Z", "0123", "JO69AA");
    s.Keys.Ext(key::kAlt1 + 3);
    s.Contact("QB1AA", "7", "JO59JW");
}

std::vector<std::string> EntryFilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string ext = e.path().extension().string();
        if (ext == ".EDI" || ext == ".CBR") names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The message row as the operator reads it, without the blanks after it.
std::string MessageRow(const SerialStation& s) {
    std::string row = s.Row(19, 15, 50);
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

// Every file of one station's directory into another's, as after a restart.
void CopyFiles(const SerialStation& from, SerialStation& to) {
    for (const auto& e : std::filesystem::directory_iterator(from.Dir.Path())) {
        const std::string name = e.path().filename().string();
        to.WriteFile(name, from.ReadFile(name));
    }
}

TEST(EntryCommands, EscInTheDialogWritesNothingAndKeepsTheValues) {
    struct Case {
        const char* command;
        int fieldsBeforeEsc;
    };
    for (const Case& c : {Case{"EDI", 0}, Case{"CABRILLO", 6}}) {
        SCOPED_TRACE(c.command);
        SerialStation s;
        s.WriteFile("APRIL.SET", "SERIAL=ON\r\nCONTEST=OLD CUP\r\n");
        LogContacts(s);
        s.Keys.Type(c.command).Enter();
        for (int i = 0; i < c.fieldsBeforeEsc; ++i) s.Keys.Enter();
        s.Keys.Type("NEW").Esc();
        EXPECT_EQ(s.Run(), -1);
        EXPECT_EQ(EntryFilesIn(s.Dir.Path()), std::vector<std::string>{});
        ContestDetails old;
        old.ContestName = "OLD CUP";
        EXPECT_EQ(s.Ctx.Settings.Details, old);
        EXPECT_EQ(s.Ctx.Popups.Depth(), 0u);
        EXPECT_EQ(MessageRow(s), "");
    }
}

// REPORT asks the contest name, TX/RX and antenna; the EDI dialog offers them
// and asks the rest; CABRILLO then offers all of them.
TEST(EntryCommands, TheDialogOffersTheLastValuesAndTheFilesCarryThem) {
    SerialStation s;
    LogContacts(s);
    s.Keys.Type("REPORT").Enter().Type("CUP").Enter().Type("TRX").Enter().Type("YAGI").Enter();
    s.Keys.Type("EDI").Enter();
    s.Keys.Enter().Type("single").Enter().Enter().Enter().Type("12;450").Enter();
    s.Keys.Type("100").Enter().Type("QA CLUB").Enter();
    EXPECT_EQ(s.Run(), -1);
    EXPECT_EQ(EntryFilesIn(s.Dir.Path()),
              (std::vector<std::string>{"APRIL_1296.EDI", "APRIL_144.EDI"}));
    EXPECT_EQ(MessageRow(s), "EDI OK -> APRIL_144 1296");

    const test::EdiFile edi = test::ParseEdi(s.ReadFile("APRIL_144.EDI"));
    EXPECT_EQ(edi.Problems, std::vector<std::string>{});
    const std::pair<const char*, const char*> header[] = {
        {"TName", "CUP"},  {"PSect", "SINGLE"}, {"STXEq", "TRX"}, {"SRXEq", "TRX"},
        {"SAnte", "YAGI"}, {"SAntH", "12;450"}, {"SPowe", "100"}, {"PClub", "QA CLUB"}};
    for (const auto& [key, value] : header) EXPECT_EQ(edi.Value(key), value) << key;
    ASSERT_EQ(edi.Records.size(), 3u);
    const char* received[] = {"015", "", "123"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(edi.Records[i][test::kEdiSentNr], "00" + std::to_string(i + 1));
        EXPECT_EQ(edi.Records[i][test::kEdiRcvdNr], received[i]);
    }
    EXPECT_EQ(test::ParseEdi(s.ReadFile("APRIL_1296.EDI")).Records.at(0)[test::kEdiRcvdNr], "007");

    // The next start offers them from the settings file, as quit leaves it.
    SaveLogSettings(s.Disk, "APRIL", s.Ctx.Settings);
    SerialStation again;
    CopyFiles(s, again);
    again.Keys.Type("CABRILLO").Enter();
    for (int i = 0; i < 7; ++i) again.Keys.Enter();
    again.Quit();
    EXPECT_EQ(again.Run(), 0);
    const test::CabrilloLog cbr = test::ParseCabrillo(again.ReadFile("APRIL.CBR"));
    EXPECT_EQ(cbr.Problems, std::vector<std::string>{});
    EXPECT_EQ(cbr.Value("CONTEST"), "CUP");
    EXPECT_EQ(cbr.Value("CLUB"), "QA CLUB");
    ASSERT_EQ(cbr.Qsos.size(), 4u);
    EXPECT_EQ(cbr.Qsos[0][test::kCbrRcvdNr], "015");
    EXPECT_EQ(cbr.Qsos[1][test::kCbrRcvdNr], "000");
}

// The command, a contest name typed over the offered one, Enter to the end.
void AcceptDialog(test::ScriptKeyboard& k, const char* command, const char* contest = "") {
    k.Type(command).Enter().Type(contest);
    for (int i = 0; i < 7; ++i) k.Enter();
}

TEST(EntryCommands, AnEmptyLogWritesNothingButTheValuesAreKept) {
    SerialStation s;
    s.Keys.Type("EDI").Enter().Type("CUP").Enter().Type("MULTI");
    for (int i = 0; i < 6; ++i) s.Keys.Enter();
    EXPECT_EQ(s.Run(), -1);
    EXPECT_EQ(MessageRow(s), "LOG IS EMPTY - NOTHING TO DO!");
    EXPECT_EQ(EntryFilesIn(s.Dir.Path()), std::vector<std::string>{});

    // At quit they go to the settings file, for the next start to offer.
    SerialStation quit;
    quit.Keys.Type("CABRILLO").Enter().Type("CUP").Enter().Type("MULTI");
    for (int i = 0; i < 6; ++i) quit.Keys.Enter();
    quit.Quit();
    EXPECT_EQ(quit.Run(), 0);
    const std::string set = quit.ReadFile("APRIL.SET");
    EXPECT_NE(set.find("CONTEST=CUP\r\n"), std::string::npos) << set;
    EXPECT_NE(set.find("SECTION=MULTI\r\n"), std::string::npos) << set;
}

TEST(EntryCommands, AnExistingFileIsReplacedOnlyAfterYes) {
    for (const char* answer : {"n", "y"}) {
        SCOPED_TRACE(answer);
        SerialStation s;
        s.WriteFile("APRIL_1296.EDI", "old");
        LogContacts(s);
        AcceptDialog(s.Keys, "EDI");
        s.Keys.Type(answer);
        // The question waits for its answer with every file untouched.
        SerialStation asked;
        asked.WriteFile("APRIL_1296.EDI", "old");
        LogContacts(asked);
        AcceptDialog(asked.Keys, "EDI");
        EXPECT_EQ(asked.Run(), -1);
        EXPECT_NE(asked.Row(22).find("File APRIL_1296.EDI exist! Overwrite? Y/N"),
                  std::string::npos);
        EXPECT_FALSE(asked.FileExists("APRIL_144.EDI"));

        EXPECT_EQ(s.Run(), -1);
        const bool yes = *answer == 'y';
        EXPECT_EQ(s.FileExists("APRIL_144.EDI"), yes);
        EXPECT_EQ(s.ReadFile("APRIL_1296.EDI") == "old", !yes);
        EXPECT_EQ(MessageRow(s), yes ? "EDI OK -> APRIL_144 1296" : "");
    }
}

// A directory that refuses new files, to root too: root passes over the mode
// bits, not over the immutable flag. Empty Reason() when it is in force.
class UnwritableDirectory {
  public:
    explicit UnwritableDirectory(std::string path) : path_(std::move(path)) {
        if (::geteuid() != 0) {
            ::chmod(path_.c_str(), 0555);
        } else if (!SetImmutable(true)) {
            reason_ = std::string("no immutable flag here: ") + std::strerror(errno);
            return;
        }
        const std::string probe = path_ + "/probe";
        const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
            reason_ = "the directory still takes new files";
        }
    }
    ~UnwritableDirectory() {
        if (::geteuid() != 0)
            ::chmod(path_.c_str(), 0700);
        else
            SetImmutable(false);
    }
    const std::string& Reason() const { return reason_; }

  private:
    bool SetImmutable(bool on) {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
    std::string path_;
    std::string reason_;
};

// In a directory that takes no new file the operator is told which file and
// why; the log goes on: the next contact and its number are stored as ever.
TEST(EntryCommands, AnUnwritableDirectoryIsToldAndNothingElseIsLost) {
    SerialStation first;
    LogContacts(first);
    first.Keys.Ext(key::kAlt1 + 1);  // back to 144 MHz
    first.Quit();
    ASSERT_EQ(first.Run(), 0);

    // Three runs: ending with the box open, after it, and after a contact more.
    enum Stage { kBoxOpen, kBoxClosed, kNextContact };
    for (Stage stage : {kBoxOpen, kBoxClosed, kNextContact}) {
        SCOPED_TRACE(stage);
        SerialStation s;
        CopyFiles(first, s);
        AcceptDialog(s.Keys, "EDI", "CUP");
        if (stage != kBoxOpen) s.Keys.Type("x").Pause(1);  // closes the message box
        if (stage == kNextContact) s.Contact("QC4CC", "42", "JO60AA");
        const std::string band144 = s.ReadFile("APRIL.144");
        UnwritableDirectory locked(s.Dir.Path());
        if (!locked.Reason().empty()) GTEST_SKIP() << locked.Reason();
        EXPECT_EQ(s.Run(), -1);
        EXPECT_EQ(EntryFilesIn(s.Dir.Path()), std::vector<std::string>{});
        switch (stage) {
            case kBoxOpen: {
                const std::string reason = std::strerror(::geteuid() == 0 ? EPERM : EACCES);
                EXPECT_NE(s.Row(22).find("APRIL_144.EDI: " + reason), std::string::npos)
                    << s.Row(22);
                EXPECT_NE(s.Row(21).find(" NOT WRITTEN "), std::string::npos) << s.Row(21);
                break;
            }
            case kBoxClosed:
                EXPECT_EQ(MessageRow(s), "EDI NOT WRITTEN: APRIL_144.EDI");
                EXPECT_EQ(s.Ctx.Settings.Details.ContestName, "CUP") << "offered again";
                break;
            case kNextContact:
                EXPECT_EQ(s.Ctx.Log.NextQso, 5);
                EXPECT_EQ(s.ReadFile("APRIL.144").substr(0, band144.size()), band144);
                EXPECT_EQ(s.ReadFile("APRIL.144").size(), band144.size() + 56);
                EXPECT_NE(s.ReadFile("APRIL.QSX").find("file=144 nr=4 rcvd=42\r\n"),
                          std::string::npos);
                break;
        }
    }
}

// A first start: the station setup and the dialog typed with national
// letters, as a German keyboard gives them (a-umlaut 132, o-umlaut 148,
// u-umlaut 129, sharp s 225). The form fields take them as capitals where the
// set has one, the call refuses them, and the entry files spell them out.
TEST(EntryCommands, NationalLettersTypedInTheSetupAndTheDialogReachTheFilesSpelledOut) {
    test::Harness h;
    h.Keys
        .Type(
            "qa1\x81"
            "ab")
        .Enter()
        .Type("JO59JW")
        .Enter();
    h.Keys.Type("qa1ab j\x81rgen m\x81ller")
        .Enter()
        .Type(
            "stra\xE1"
            "e 1")
        .Enter();
    h.Keys.Type("k\x94ln").Enter().Enter();  // portable address, accepted
    h.Keys.Esc().Pause(1).Esc();             // help, clock
    h.Keys.Type("QA2XY").Enter().Enter().Enter().Type("KP20LE").Enter();
    h.Keys.Type("EDI").Enter().Type("\x84rger cup");
    for (int i = 0; i < 6; ++i) h.Keys.Enter();
    h.Keys.Type("k\x94ln dx").Enter();
    h.Keys.Type("CABRILLO").Enter();
    for (int i = 0; i < 7; ++i) h.Keys.Enter();
    h.Keys.Ext(key::kAltX).Type("y");
    int code = -1;
    try {
        StartUp(h.Ctx, std::string("APRIL"));
        RunEntryLoop(h.Ctx);
    } catch (const ProgramExit& e) {
        code = e.Code;
    }
    EXPECT_EQ(code, 0);

    const std::vector<std::string> par = h.Disk.ReadLines("APRIL.PAR");
    const std::vector<std::string> station(par.begin(), par.begin() + 5);
    EXPECT_EQ(station, (std::vector<std::string>{"QA1AB", "JO59JW", "QA1AB J\x9aRGEN M\x9aLLER",
                                                 "STRA\xE1"
                                                 "E 1",
                                                 "K\x99LN"}));
    EXPECT_NE(h.ReadFile("APRIL.SET").find("CLUB=K\x99LN DX\r\n"), std::string::npos);

    const test::EdiFile edi = test::ParseEdi(h.ReadFile("APRIL_144.EDI"));
    EXPECT_EQ(edi.Problems, std::vector<std::string>{});
    const std::pair<const char*, const char*> header[] = {
        {"TName", "AERGER CUP"}, {"PCall", "QA1AB"},           {"PAdr1", "KOELN"},
        {"PClub", "KOELN DX"},   {"RName", "JUERGEN MUELLER"}, {"RCall", "QA1AB"},
        {"RAdr1", "STRASSE 1"}};
    for (const auto& [key, value] : header) EXPECT_EQ(edi.Value(key), value) << key;

    const test::CabrilloLog cbr = test::ParseCabrillo(h.ReadFile("APRIL.CBR"));
    EXPECT_EQ(cbr.Problems, std::vector<std::string>{});
    const std::pair<const char*, const char*> tags[] = {{"CONTEST", "AERGER CUP"},
                                                        {"CLUB", "KOELN DX"},
                                                        {"NAME", "JUERGEN MUELLER"},
                                                        {"ADDRESS", "STRASSE 1"}};
    for (const auto& [tag, value] : tags) EXPECT_EQ(cbr.Value(tag), value) << tag;
}

// The REPORT dialog's lines keep the letters too: the report, a PC text,
// holds them as typed, and the entry files that offer them spell them out.
TEST(EntryCommands, NationalLettersTypedInTheReportDialogReachTheEntryFiles) {
    SerialStation s;
    LogContacts(s);
    s.Keys.Ext(key::kAlt1 + 1);  // back to 144 MHz
    s.Keys.Type("REPORT").Enter().Type("\x84rger cup").Enter().Type("TRX M\x81nchen").Enter();
    s.Keys.Type("2\x97 yagi").Enter();
    s.Keys.Type("EDI").Enter();
    for (int i = 0; i < 7; ++i) s.Keys.Enter();
    EXPECT_EQ(s.Run(), -1);
    const std::string report = s.ReadFile("APRIL.R2");
    EXPECT_TRUE(report.starts_with("    C O N T E S T   -    \x84rger cup\r\n")) << report;
    const test::EdiFile edi = test::ParseEdi(s.ReadFile("APRIL_144.EDI"));
    EXPECT_EQ(edi.Problems, std::vector<std::string>{});
    EXPECT_EQ(edi.Value("TName"), "aerger cup");
    EXPECT_EQ(edi.Value("STXEq"), "TRX Muenchen");
    EXPECT_EQ(edi.Value("SAnte"), "2u yagi");
}

// The ADIF command takes the numbers of the running log, too.
TEST(AdifCommand, CarriesTheReceivedNumbers) {
    SerialStation s;
    LogContacts(s);
    s.Keys.Type("ADIF").Enter();
    EXPECT_EQ(s.Run(), -1);
    const std::string adi = s.ReadFile("APRIL.ADI");
    for (const char* field : {"<srx:3>015 ", "<srx:3>123 ", "<srx:3>007 ", "<stx:3>003 "})
        EXPECT_NE(adi.find(field), std::string::npos) << field;
    // Contact 2 was logged without a received number; its own number is sent.
    const size_t second = adi.find("QM5ABC");
    const std::string record = adi.substr(second, adi.find("<eor>", second) - second);
    EXPECT_NE(record.find("<stx:3>002 "), std::string::npos) << record;
    EXPECT_EQ(record.find("<srx"), std::string::npos) << record;
}

}  // namespace
}  // namespace teskalo
