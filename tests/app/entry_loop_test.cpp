// The real start-up and entry loop, run headless on a scripted keyboard.

#include "app/entry_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>

#include "app/startup.h"
#include "database/band_log.h"
#include "platform/files/log_lock.h"
#include "platform/files/runtime_error.h"
#include "support/keyer_fakes.h"
#include "support/running_station.h"

namespace teskalo {
namespace {

using test::Harness;
using test::ScriptExhausted;

// The running program, with readers of the band log's records.
struct Station : test::RunningStation {
    Station& Contact(const std::string& call, const std::string& loc) {
        RunningStation::Contact(call, loc);
        return *this;
    }

    std::string Record(const std::string& file, int n) {
        return ReadFile(file).substr(static_cast<size_t>(n - 1) * 56, 56);
    }
    // A text field of record n: its length byte gives the value.
    std::string Field(const std::string& file, int n, size_t offset) {
        std::string r = Record(file, n);
        return r.substr(offset + 1, static_cast<uint8_t>(r[offset]));
    }
    int16_t Points(const std::string& file, int n) { return Int16At(file, n, 52); }
    int16_t Bonus(const std::string& file, int n) { return Int16At(file, n, 54); }
    int16_t Int16At(const std::string& file, int n, size_t offset) {
        std::string r = Record(file, n);
        return static_cast<int16_t>(static_cast<uint8_t>(r[offset]) |
                                    static_cast<uint8_t>(r[offset + 1]) << 8);
    }
};

TEST(EntryLoop, ThreeContactsAreStoredAsTheyAreCompleted) {
    Station s;
    s.Contact("qa2xy", "KP20LE").Contact("QM5ABC", "IO91WM").Contact("QA3Z", "JO59JW");
    EXPECT_EQ(s.Run(), -1);

    ASSERT_EQ(s.ReadFile("APRIL.144").size(), 168u);
    const char* numbers[] = {"   1", "   2", "   3"};
    const char* calls[] = {"QA2XY", "QM5ABC", "QA3Z"};
    const int16_t points[] = {785, 1156, 0};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(s.Field("APRIL.144", n, 0), numbers[n - 1]);
        EXPECT_EQ(s.Field("APRIL.144", n, 5), "221226");
        EXPECT_EQ(s.Field("APRIL.144", n, 12), "0807");
        EXPECT_EQ(s.Field("APRIL.144", n, 17), calls[n - 1]);
        EXPECT_EQ(s.Field("APRIL.144", n, 28), "59 ");
        EXPECT_EQ(s.Field("APRIL.144", n, 36), "144M");
        EXPECT_EQ(s.Field("APRIL.144", n, 41), "SSB");
        EXPECT_EQ(s.Points("APRIL.144", n), points[n - 1]);
    }
    EXPECT_EQ(s.Ctx.Log.NextQso, 4);
    EXPECT_EQ(s.Ctx.Log.CurrentRow, 4);
    // The fourth window line is the entry row, numbered 4.
    EXPECT_EQ(s.Row(13, 5, 8), "   4");
}

// The points and the bonus are written into the stored row; a new square that
// finds the list of squares full earns nothing and is told on the bottom line.
TEST(EntryLoop, TheStoredRowShowsPointsAndBonusAndAFullSquareListIsTold) {
    Station s;
    s.Contact("QA2XY", "KP20LE");
    EXPECT_EQ(s.Run(), -1);
    EXPECT_EQ(s.Row(10, 50, 53), " 785");
    EXPECT_EQ(s.Row(10, 56, 58), "500");

    std::string full;
    for (int i = 0; i < kWorkedSquaresCapacity; ++i) {
        QsoRecord r;
        r.Number = NumberText(i + 1);
        r.Call = "QB" + std::to_string(i) + "XY";  // no dupes: a dupe holds no square
        r.Loc = std::string{static_cast<char>('A' + i / 100),
                            static_cast<char>('A' + i / 10 % 10),
                            static_cast<char>('0' + i % 10),
                            '0',
                            'M',
                            'M'};
        r.Band = "144M";
        r.Mode = "SSB";
        const RecordBytes bytes = SerializeQso(r);
        full.append(bytes.begin(), bytes.end());
    }
    Station f;
    f.WriteFile("APRIL.144", full);
    f.Contact("QA2XY", "KP20LE");
    EXPECT_EQ(f.Run(), -1);
    EXPECT_EQ(f.Ctx.Log.Slot(151).Bonus, 0);
    EXPECT_NE(f.Row(25, 1, 61).find("Square list full: no bonus for new squares"),
              std::string::npos)
        << f.Row(25);
}

TEST(EntryLoop, RevisingContactTwoRewritesOnlyItsRecord) {
    Station s;
    s.Contact("QA2XY", "KP20LE").Contact("QM5ABC", "IO91WM").Contact("QA3Z", "JO59JW");
    s.Run();
    const std::string before = s.ReadFile("APRIL.144");

    Station again;
    again.WriteFile("APRIL.144", before);
    // Up twice to contact 2, Space to its LOC field, a new locator, Enter.
    again.Keys.Ext(key::kUp).Ext(key::kUp).Key(Char(' ')).Type("KP20LE").Enter();
    EXPECT_EQ(again.Run(), -1);
    const std::string after = again.ReadFile("APRIL.144");
    ASSERT_EQ(after.size(), 168u);
    EXPECT_EQ(after.substr(0, 56), before.substr(0, 56));
    EXPECT_EQ(after.substr(112), before.substr(112));
    EXPECT_EQ(again.Field("APRIL.144", 2, 45), "KP20LE");
    EXPECT_EQ(again.Points("APRIL.144", 2), 785);
    // The time of a revised contact stays as logged.
    EXPECT_EQ(again.Field("APRIL.144", 2, 12), "0807");
    EXPECT_EQ(again.Ctx.Log.CurrentQso, 3);
    EXPECT_EQ(again.Ctx.Log.NextQso, 4);
}

// A log written by a first run, loaded by a second that gets the keys.
struct LoggedStation : Station {
    explicit LoggedStation(const std::vector<std::pair<std::string, std::string>>& contacts) {
        Station first;
        for (const auto& [call, loc] : contacts) first.Contact(call, loc);
        first.Run();
        Logged = first.ReadFile("APRIL.144");
        WriteFile("APRIL.144", Logged);
    }
    std::string Logged;
};

TEST(EntryLoop, TheDupeFlagBelongsToTheContactItWasFoundFor) {
    struct Case {
        const char* name;
        const char* secondCall;  // of contact 2
        const char* entryCall;   // typed on the entry row before Up
        int16_t points;          // of contact 2 after Enter in its LOC
    };
    const Case cases[] = {
        {"a dupe on the entry row", "QM5ABC", "QA2XY", 1156},
        {"a dupe in contact 2", "QA2XY", "QB1AA", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggedStation s({{"QA2XY", "KP20LE"}, {c.secondCall, "IO91WM"}});
        // Up from the entry row's RS to contact 2, through its fields, Enter.
        s.Keys.Type(c.entryCall).Enter().Ext(key::kUp).Enter().Enter().Enter();
        s.Run();
        EXPECT_EQ(s.Points("APRIL.144", 2), c.points);
    }
}

TEST(EntryLoop, ACommandTypedOverAnEarlierCallLeavesTheCall) {
    LoggedStation s({{"QA2XY", "KP20LE"}, {"QM5ABC", "IO91WM"}});
    s.Keys.Ext(key::kUp).Ext(key::kUp);  // contact 1
    for (int i = 0; i < 5; ++i) s.Keys.Key(Char(key::kBackspace));
    s.Keys.Type("CHK").Enter();
    for (int i = 0; i < 5; ++i) s.Keys.Key(Char(key::kBackspace));
    s.Keys.Type("QUIT").Enter().Type("y");
    EXPECT_EQ(s.Run(), 0);
    // The command ran (CHK is saved in the parameter file) and left the log as it was.
    EXPECT_NE(s.ReadFile("APRIL.PAR"), test::ParameterFileText("QA1AB", "JO59JW"));
    EXPECT_EQ(s.ReadFile("APRIL.144"), s.Logged);
}

TEST(EntryLoop, LeavingARevisedContactRescoresAndStoresIt) {
    LoggedStation s({{"QA2XY", "KP20LE"}, {"QM5ABC", "KP20AA"}});
    const int16_t second = s.Points("APRIL.144", 2);
    ASSERT_EQ(s.Bonus("APRIL.144", 2), 0);  // KP20 was worked by contact 1
    // Contact 1 moved to IO91 and left with Down: it is rescored and stored at
    // once, and contact 2 becomes the first in KP20.
    s.Keys.Ext(key::kUp).Ext(key::kUp).Key(Char(' ')).Type("IO91WM").Ext(key::kDown);
    s.Run();
    EXPECT_EQ(s.Field("APRIL.144", 1, 45), "IO91WM");
    EXPECT_EQ(s.Points("APRIL.144", 1), 1156);
    EXPECT_EQ(s.Bonus("APRIL.144", 1), 500);
    EXPECT_EQ(s.Bonus("APRIL.144", 2), 500);
    EXPECT_EQ(s.Ctx.Score.SquaresWorked, 2);
    EXPECT_EQ(s.Ctx.Score.ModeTotals[1].Points, 1156 + second);
    EXPECT_EQ(s.Row(11, 56, 58), "500");  // contact 2's line shows its bonus
    EXPECT_NE(s.Row(16, 62, 80).find("1000"), std::string::npos);  // the bonus total

    // A locator left unfinished goes back to the stored one; quitting also leaves.
    LoggedStation q({{"QA2XY", "KP20LE"}, {"QM5ABC", "KP20AA"}});
    q.Keys.Ext(key::kUp).Key(Char(' ')).Type("JO60");  // contact 2: "JO60AA"
    q.Keys.Ext(key::kUp).Key(Char(' ')).Key(Char(key::kBackspace)).Ext(key::kAltX).Type("y");
    EXPECT_EQ(q.Run(), 0);
    EXPECT_EQ(q.Field("APRIL.144", 1, 45), "KP20LE");
    EXPECT_EQ(q.Field("APRIL.144", 2, 45), "JO60AA");
    EXPECT_EQ(q.Bonus("APRIL.144", 2), 500);
}

TEST(EntryLoop, AltEInAShortLogLeadsToTheEntryRow) {
    LoggedStation s({{"QA2XY", "KP20LE"}, {"QM5ABC", "IO91WM"}});
    // Contact 1 revised with Enter, which moves on to contact 2; then Alt-E.
    s.Keys.Ext(key::kUp).Ext(key::kUp).Key(Char(' ')).Type("JO60AA").Enter().Ext(key::kAltE);
    s.Contact("QB1AA", "JO59JW");
    s.Run();
    ASSERT_EQ(s.ReadFile("APRIL.144").size(), 168u);
    EXPECT_EQ(s.Record("APRIL.144", 2), s.Logged.substr(56, 56));
    EXPECT_EQ(s.Field("APRIL.144", 3, 17), "QB1AA");
}

TEST(EntryLoop, NoToTheQuitQuestionLeavesTheRowAsShown) {
    Station s;
    s.Keys.Type("QA2XY").Key(Char(' ')).Type("KP2").Ext(key::kAltX).Type("n");
    s.Run();
    EXPECT_EQ(s.Row(10, 15, 28), "QA2XY      59 ");
    EXPECT_EQ(s.Row(10, 39, 41), "KP2");
}

TEST(EntryLoop, ContactsAreLoggedAtTheProgramClocksMinute) {
    struct Case {
        int day, hour, minute, second;
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {22, 12, 0, 55, "221226", "1200"},  // the tick arithmetic logged it at 1201
        {22, 23, 59, 59, "221226", "2359"},
        {23, 0, 0, 0, "231226", "0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        Station s;
        s.Time.Set(2026, 12, c.day, c.hour, c.minute, c.second);
        s.Contact("QA2XY", "KP20LE");
        s.Run();
        EXPECT_EQ(s.Field("APRIL.144", 1, 5), c.date);
        EXPECT_EQ(s.Field("APRIL.144", 1, 12), c.time);
    }
}

TEST(EntryLoop, FieldTransitionsFollowTheExitCodes) {
    struct Case {
        const char* name;
        std::function<void(test::ScriptKeyboard&)> keys;
        int wantColumn;  // log-window column of the cursor afterwards
    };
    const Case cases[] = {
        {"Enter in an empty CALL goes to RST SENT", [](auto& k) { k.Enter(); }, 25},
        {"Tab in an empty CALL goes to RST RCVD", [](auto& k) { k.Tab(); }, 29},
        {"Space in an empty CALL goes to LOC", [](auto& k) { k.Key(Char(' ')); }, 38},
        {"Tab in RST SENT goes back to CALL", [](auto& k) { k.Enter().Tab(); }, 14},
        {"Tab in LOC goes back to RST RCVD", [](auto& k) { k.Type("QA1AB").Key(Char(' ')).Tab(); },
         29},
        {"Space in LOC goes back to CALL",
         [](auto& k) { k.Type("QA1AB").Key(Char(' ')).Key(Char(' ')); }, 14},
        {"Enter in LOC with an empty call goes to CALL",
         [](auto& k) { k.Key(Char(' ')).Type("JO59JW").Enter(); }, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Station s;
        c.keys(s.Keys);
        s.Run();
        EXPECT_EQ(s.Con.WhereX(), c.wantColumn);
        EXPECT_EQ(s.Ctx.Log.NextQso, 1);
        EXPECT_FALSE(s.FileExists("APRIL.144"));
    }
}

TEST(EntryLoop, KeysThatDoNotLeaveAFieldKeepItsCursor) {
    struct Case {
        const char* name;
        std::function<void(test::ScriptKeyboard&)> keys;  // one whole contact
        size_t offset;                                    // of the field in the record
        const char* want;
    };
    const uint8_t f2 = key::kF1 + 1, f8 = key::kF1 + 7;
    const Case cases[] = {
        {"F8 in LOC", [&](auto& k) { k.Type("QA2XY KP2").Ext(f8).Type("0LE").Enter(); }, 45,
         "KP20LE"},
        {"ratio key in LOC",
         [](auto& k) { k.Type("QA2XY KP2").Ext(key::kCtrlF1).Pause(1).Type("0LE").Enter(); }, 45,
         "KP20LE"},
        {"F2 in RS",
         [&](auto& k) {
             k.Type("QA2XY").Enter().Type("5").Ext(f2).Type("7").Enter().Enter();
             k.Type("KP20LE").Enter();
         },
         28, "57 "},
        {"Insert in RR",
         [](auto& k) {
             k.Type("QA2XY").Enter().Enter().Type("5").Ext(key::kInsert).Type("5").Enter();
             k.Type("KP20LE").Enter();
         },
         32, "55 "},
        {"Alt-K in CALL",
         [](auto& k) {
             k.Type("QA").Ext(key::kAltK).Pause(1).Ext(key::kAltK).Type("2XY KP20LE").Enter();
         },
         17, "QA2XY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Station s;
        c.keys(s.Keys);
        s.Run();
        EXPECT_TRUE(s.FileExists("APRIL.144"));
        if (s.FileExists("APRIL.144")) {
            EXPECT_EQ(s.Field("APRIL.144", 1, c.offset), c.want);
        }
    }
}

TEST(EntryLoop, PlusInLocQueuesF3AfterTheCorrectedCall) {
    Station plain;
    plain.Ctx.DelayMs = [](uint32_t) {};
    plain.Keys.Type("QA2XY").Enter().Enter().Enter().Type("KP20LE+");
    plain.Run();
    EXPECT_EQ(plain.Ctx.Log.NextQso, 2);
    EXPECT_EQ(plain.Ctx.Keyer.CwSendQueue.Str(), plain.Ctx.Station.FKeyMessages[2]);
    EXPECT_FALSE(plain.Ctx.Entry.SendF3Pending);

    // The call went out with the exchange, then was corrected: the new call leads.
    Station corrected;
    corrected.Ctx.DelayMs = [](uint32_t) {};
    corrected.Keys.Type("QA2XY").Ext(key::kInsert).Key(Char(8)).Type("Z");
    corrected.Keys.Enter().Enter().Enter().Type("KP20LE+");
    corrected.Run();
    EXPECT_EQ(corrected.Ctx.Log.NextQso, 2);
    const std::string queue = corrected.Ctx.Keyer.CwSendQueue.Str();
    const std::string tail = "QA2XZ" + corrected.Ctx.Station.FKeyMessages[2];
    ASSERT_GE(queue.size(), tail.size());
    EXPECT_EQ(queue.substr(queue.size() - tail.size()), tail);
    EXPECT_FALSE(corrected.Ctx.Entry.CallChangedAfterSend);
}

TEST(EntryLoop, BadLocatorKeepsTheOperatorInLocWithAnEmptyField) {
    Station s;
    s.Keys.Type("QA1AB").Key(Char(' ')).Type("JO59").Enter();
    s.Run();
    EXPECT_EQ(s.Ctx.Log.NextQso, 1);
    EXPECT_TRUE(s.Ctx.Log.Slot(1).Loc.Empty());
    EXPECT_EQ(s.Con.WhereX(), 38);
    EXPECT_FALSE(s.FileExists("APRIL.144"));
}

TEST(EntryLoop, QuitWritesTheFilesAndOtherKeysReturnToAnEmptyCall) {
    Station s;
    s.Contact("QA2XY", "KP20LE");
    s.Keys.Type("QUIT").Enter().Type("N");  // "no": back to an emptied CALL field
    s.Keys.Type("QA9").Ext(key::kAltX).Type("y");
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.ReadFile("APRIL.144").size(), 56u);
    EXPECT_EQ(s.ReadFile("APRIL.PAR"), test::ParameterFileText("QA1AB", "JO59JW"));
    EXPECT_EQ(s.Ctx.Popups.Depth(), 0u);
}

TEST(EntryLoop, AltXAsksFromEveryFieldOfAnEmptyEntryRow) {
    struct Case {
        const char* field;
        std::function<void(test::ScriptKeyboard&)> reach;  // from the empty CALL field
    };
    const Case cases[] = {
        {"CALL", [](auto&) {}},
        {"RS", [](auto& k) { k.Enter(); }},
        {"RR", [](auto& k) { k.Tab(); }},
        {"LOC", [](auto& k) { k.Enter().Enter().Enter(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Station s;
        c.reach(s.Keys);
        s.Keys.Ext(key::kAltX).Type("y");
        EXPECT_EQ(s.Run(), 0) << "the question was asked and answered";
        EXPECT_TRUE(s.Ctx.Log.Slot(1).Call.Empty());
    }
}

TEST(EntryLoop, QuitWithNoContactsLeavesAnEmptyBandLog) {
    Station s;
    s.Keys.Ext(key::kAltX).Enter();
    EXPECT_EQ(s.Run(), 0);
    EXPECT_TRUE(s.FileExists("APRIL.144"));
    EXPECT_EQ(s.ReadFile("APRIL.144").size(), 0u);
}

TEST(EntryLoop, AContactOnTheLastLineScrollsTheWindow) {
    Station s;
    for (int i = 0; i < 9; ++i) s.Contact("QA" + std::to_string(i) + "AA", "JO59JW");
    s.Run();
    EXPECT_EQ(s.Ctx.Log.NextQso, 10);
    EXPECT_EQ(s.Ctx.Log.CurrentRow, 8);
    EXPECT_EQ(s.Row(16, 5, 8), "   9");  // window line 7: the ninth contact
    EXPECT_EQ(s.Row(17, 5, 8), "  10");  // line 8: the entry row
}

TEST(EntryLoop, BandChangesLoadTheBandFiles) {
    Station s;
    s.Contact("QA2XY", "KP20LE");
    s.Keys.Ext(key::kAlt1 + 3);  // Alt-4: 1.3 GHz, the shared microwave file
    s.Keys.Ext(key::kAlt1 + 6);  // Alt-7: 5.7 GHz, same file
    s.Contact("QB1AA", "JO59JW");
    s.Keys.Ext(key::kAlt1 + 1);  // Alt-2: back to 144 MHz
    s.Run();
    EXPECT_EQ(s.Ctx.Log.CurrentBand, 2);
    EXPECT_EQ(s.Ctx.Log.NextQso, 2);
    EXPECT_EQ(s.Ctx.Log.Slot(1).Call.Str(), "QA2XY");
    ASSERT_EQ(s.ReadFile("APRIL.~MI").size(), 56u);
    EXPECT_EQ(s.Field("APRIL.~MI", 1, 36), "5.7G");
    EXPECT_EQ(s.Points("APRIL.~MI", 1), 0);

    Station fifty;
    fifty.Keys.Ext(key::kAlt1);  // 50 MHz: the extension "50 " loses its blank on disk
    fifty.Run();
    EXPECT_TRUE(fifty.FileExists("APRIL.50"));
}

TEST(EntryLoop, ModeKeysStepTheEntryRowAndItsReports) {
    Station s;
    s.Keys.Ext(key::kAltF2);  // SSB -> CW
    s.Run();
    EXPECT_EQ(s.Ctx.Log.CurrentMode, 2);
    EXPECT_EQ(s.Ctx.Log.Slot(1).RstSent.Str(), "599");

    Station back;
    back.Keys.Ext(key::kAltF1);  // SSB -> FM, wrapping
    back.Run();
    EXPECT_EQ(back.Ctx.Log.CurrentMode, 4);
    EXPECT_EQ(back.Ctx.Log.Slot(1).RstSent.Str(), "59 ");
}

// A band log file of three contacts, as the program writes it.
std::string ThreeContactsFile() {
    Station s;
    s.Contact("QA1AA", "JO59JW").Contact("QA2AA", "JO59JW").Contact("QA3AA", "JO59JW");
    s.Run();
    return s.ReadFile("APRIL.144");
}

// A file of more contacts than the log shows: the exports that read the files
// take them all and say so; the report takes the contacts shown and says so.
TEST(EntryLoop, ExportsSayWhenTheyTakeMoreThanTheScreenShows) {
    const std::string three = ThreeContactsFile();

    Station small;
    small.Ctx.Log.LogCapacity = 2;
    small.WriteFile("APRIL.144", three);
    small.Keys.Type("ADIF").Enter();
    EXPECT_EQ(small.Run(), -1);
    std::string adif = small.ReadFile("APRIL.ADI");
    for (char& c : adif) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t records = 0;
    for (size_t at = adif.find("<eor>"); at != std::string::npos; at = adif.find("<eor>", at + 1))
        ++records;
    EXPECT_EQ(records, 3u);
    EXPECT_NE(small.Row(25, 1, 61).find("All 3 QSOs of the file exported, 2 shown"),
              std::string::npos)
        << small.Row(25);

    Station report;
    report.Ctx.Log.LogCapacity = 2;
    report.WriteFile("APRIL.144", three);
    report.Keys.Type("REPORT").Enter().Enter().Enter().Enter();
    EXPECT_EQ(report.Run(), -1);
    EXPECT_NE(report.Row(25, 1, 61).find("Only the 2 QSOs shown, of 3 in the file"),
              std::string::npos)
        << report.Row(25);

    // A log the screen shows whole: nothing more is said.
    Station whole;
    whole.WriteFile("APRIL.144", three);
    whole.Keys.Type("ADIF").Enter();
    whole.Run();
    EXPECT_EQ(whole.Row(25, 1, 61).find("exported"), std::string::npos);
}

// The dupe list and the Alt-P list belong to the contact being typed: logging
// it clears them, so nothing said later is written over a stale list.
TEST(EntryLoop, LoggingAContactClearsTheCheckWindow) {
    Station s;
    s.Contact("QA2XY", "KP20LE");
    s.Keys.Type("QA2XY").Enter();  // a dupe: contact 1 is listed
    s.Keys.Do([&s] { EXPECT_NE(s.Row(19).find("QA2XY"), std::string::npos) << s.Row(19); });
    s.Keys.Enter().Enter().Type("KP20LE").Enter();
    s.Keys.Type("QA2").Ext(key::kAltP);  // the partial calls
    s.Keys.Do([&s] { EXPECT_NE(s.Row(19).find("QA2XY"), std::string::npos) << s.Row(19); });
    s.Keys.Enter().Enter().Enter().Type("JO60AA").Enter();
    EXPECT_EQ(s.Run(), -1);
    ASSERT_EQ(s.Ctx.Log.NextQso, 4);
    for (int row = 19; row <= 25; ++row) EXPECT_EQ(s.Row(row, 1, 61), std::string(61, ' ')) << row;
}

TEST(EntryLoop, AFullLogRefusesFurtherContactsAndKeepsTheFile) {
    const std::string three = ThreeContactsFile();

    // A file of three contacts on a log that holds only two.
    Station small;
    small.Ctx.Log.LogCapacity = 2;
    small.WriteFile("APRIL.144", three);
    small.Contact("QA4AA", "JO59JW");
    EXPECT_EQ(small.Run(), -1);
    EXPECT_EQ(small.Ctx.Log.NextQso, 3);
    EXPECT_NE(small.Row(25, 1, 61).find("Only 2 QSOs of the file shown"), std::string::npos);
    EXPECT_EQ(small.ReadFile("APRIL.144"), three);

    // The message fits its area (columns 3..37) with the largest log.
    Station big;
    std::string many;
    for (int n = 0; n < 1001; ++n) many += three.substr(0, 56);
    big.WriteFile("APRIL.144", many);
    big.Run();
    EXPECT_EQ(big.Row(25, 3, 37), "  Only 1000 QSOs of the file shown ");

    // The save at quit rewrites the loaded contacts and keeps the third.
    Station quit;
    quit.Ctx.Log.LogCapacity = 2;
    quit.WriteFile("APRIL.144", three);
    quit.Keys.Ext(key::kAltX).Type("Y");
    EXPECT_EQ(quit.Run(), 0);
    EXPECT_EQ(quit.ReadFile("APRIL.144"), three);

    // Exactly full: the next contact is refused on the bottom line.
    Station full;
    full.Ctx.Log.LogCapacity = 3;
    full.WriteFile("APRIL.144", three);
    full.Contact("QA4AA", "JO59JW");
    EXPECT_EQ(full.Run(), -1);
    EXPECT_NE(full.Row(25, 1, 61).find("Log full: 3 QSOs"), std::string::npos);
    EXPECT_EQ(full.ReadFile("APRIL.144"), three);
}

TEST(EntryLoop, DamagedOrUnreadableFilesAreRuntimeErrors) {
    {
        Station s;
        s.WriteFile("APRIL.144", std::string(57, '\0'));
        try {
            s.Run();
            FAIL() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Code(), kErrorDiskRead);
            EXPECT_EQ(e.File(), "APRIL.144");
        }
        EXPECT_EQ(s.ReadFile("APRIL.144").size(), 57u);
    }
    {
        Station s;
        std::filesystem::create_directory(s.Dir.Path() + "/APRIL.144");
        try {
            s.Run();
            FAIL() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Code(), EISDIR);
            EXPECT_EQ(e.File(), "APRIL.144");
        }
    }
}

TEST(StartUp, LogNameAtThePrompt) {
    Harness h;
    h.WriteFile("APRIL.PAR", test::ParameterFileText("QA1AB", "JO59JW"));
    h.Keys.Type("MY LOG.X").Enter().Type("april").Enter();
    try {
        StartUp(h.Ctx, std::nullopt);
    } catch (const ScriptExhausted&) {
    }
    EXPECT_EQ(h.Ctx.Log.LogName, "APRIL");
    EXPECT_EQ(h.Ctx.Log.ParFileName, "APRIL.PAR");
    EXPECT_EQ(h.Ctx.Log.LogFileName, "APRIL.144");
}

TEST(StartUp, ADamagedOwnLocatorIsToldBeforeTheContestStarts) {
    struct Case {
        const char* locator;
        const char* told;  // nullptr: nothing
    };
    const Case cases[] = {
        {"JO5", "Own locator 'JO5' not valid: QRB from 0 N 0 E"},
        {"", "Own locator missing: QRB from 0 N 0 E"},
        {"JO59JW", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locator);
        Harness h;
        h.WriteFile("APRIL.PAR", test::ParameterFileText("QA1AB", c.locator));
        h.Keys.Esc();  // the help; the script ends at the next question
        EXPECT_THROW(StartUp(h.Ctx, std::string("APRIL")), ScriptExhausted);
        const std::string row = h.Row(22);
        if (c.told) {
            EXPECT_NE(row.find(c.told), std::string::npos) << row;
        } else {
            EXPECT_EQ(row.find("Own locator"), std::string::npos) << row;
            EXPECT_EQ(h.Ctx.Popups.Depth(), 1u);  // the clock confirmation
        }
    }
}

// Every file of the directory with its bytes and time of change.
std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> Snapshot(
    const Harness& h) {
    std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> files;
    for (const auto& f : std::filesystem::directory_iterator(h.Dir.Path())) {
        const std::string name = f.path().filename();
        files[name] = {h.ReadFile(name), f.last_write_time()};
    }
    return files;
}

TEST(StartUp, ALogNameTypedAtThePromptIsLockedBeforeItsFilesAreLookedAt) {
    // A new log: a lock taken too late would start its station setup.
    Harness h;
    LogLock holder;
    ASSERT_TRUE(holder.Acquire(h.Dir.Path(), "APRIL"));
    const auto before = Snapshot(h);
    h.Keys.Type("april").Enter();
    try {
        StartUp(h.Ctx, std::nullopt);
        FAIL() << "started on a log in use";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.Code, 1);
        EXPECT_EQ(e.Messages, std::vector<std::string>{
                                  "teskalo: the log APRIL is in use by another teskalo, process " +
                                  std::to_string(getpid()) + " (its lock file is APRIL.LCK)"});
    }
    EXPECT_EQ(Snapshot(h), before);

    // Free again, the log opens and stays locked for the run.
    holder.Release();
    h.Keys.Type("april").Enter();
    EXPECT_THROW(StartUp(h.Ctx, std::nullopt), ScriptExhausted);  // in the station setup
    EXPECT_FALSE(LogLock().Acquire(h.Dir.Path(), "APRIL"));
}

// Said once the help and the clock confirmation are gone, so that it stays.
TEST(StartUp, WithoutASoundDeviceTheBottomLineSaysTheSidetoneIsSilent) {
    for (bool device : {false, true}) {
        SCOPED_TRACE(device);
        test::RunningStation s;
        test::RecordingSpeaker tone;
        tone.Device = device;
        s.Ctx.Tone = &tone;
        ASSERT_EQ(s.Run(), -1);
        EXPECT_EQ(s.Row(25, 3, 37),
                  device ? std::string(35, ' ') : "  No sound device: sidetone silent ");
        EXPECT_EQ(s.Ctx.Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));
    }
}

TEST(StartUp, CleanLogName) {
    struct Case {
        const char* in;
        const char* want;
    };
    const Case cases[] = {
        {"april", "APRIL"}, {"MY LOG", "MYLOG"}, {"MY LOG.X", ""},     {"ABCDEFGHIJ", "ABCDEFGH"},
        {"../X", ""},       {"A/B", ""},         {"A\\B", ""},         {"", ""},
        {"   ", ""},        {"A\x01", ""},       {"Q1-2_3", "Q1-2_3"}, {"q\x84x", "Q\x84X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(CleanLogName(c.in), c.want);
    }
}

}  // namespace
}  // namespace teskalo
