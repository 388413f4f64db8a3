// Scoring through the real entry loop: revisions on the microwave bands, the
// bonus rule, and the per-band serial numbers of IARU rules. After each, the
// band records on disk, the statistics panel and a written EDI file agree.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "keyer/expand_macro.h"
#include "model/band_table.h"
#include "platform/keys/key_codes.h"
#include "reports/edi_parser.h"
#include "reports/report_fixture.h"
#include "support/running_station.h"

namespace teskalo {
namespace {

using test::RunningStation;

// Drives a simulated station with queued keystrokes, plays them with Run, then reads the outcome
// back from its files and screen. Queued keys take effect only during Run, so revisions and the
// EDI command are queued before it, and prepared files are written before it too. Station decodes
// the 56-byte log records by fixed offsets, counting contacts from 1, while the free functions
// turn a contact's number into the cursor keys that reach it. Expected scores are worked out in
// the tests, apart from the program's own scoring.
struct Station : RunningStation {
    int16_t Int16At(const std::string& file, int n, size_t offset) const {
        const std::string r = ReadFile(file).substr(static_cast<size_t>(n - 1) * 56, 56);
        // Low byte first. The casts to uint8_t stop a byte of 0x80 or more from being
        // sign-extended and spoiling the other half: 785 is stored as 11 03.
        return static_cast<int16_t>(static_cast<uint8_t>(r[offset]) |
                                    static_cast<uint8_t>(r[offset + 1]) << 8);
    }
    int16_t Points(const std::string& file, int n) const { return Int16At(file, n, 52); }
    int16_t Bonus(const std::string& file, int n) const { return Int16At(file, n, 54); }
    size_t Records(const std::string& file) const { return ReadFile(file).size() / 56; }
    // A statistics panel value, five places from screen column 74.
    long Panel(int screenRow) const { return std::stol(Row(screenRow, 74, 78)); }
    void WriteEdi() {
        Keys.Ext(key::kAltE).Type("EDI").Enter();
        for (int i = 0; i < 7; ++i) Keys.Enter();
    }
};

// One band file's records, the panel (TOTAL, LOC WKD, BONUS) and its EDI claims.
void ExpectAgreement(const Station& s, const std::string& file, const std::string& edi) {
    // Summed from the stored records, so the panel and the EDI header are both checked against the
    // disk and not merely against each other.
    long points = 0, bonus = 0;
    for (size_t n = 1; n <= s.Records(file); ++n) {
        points += s.Points(file, static_cast<int>(n));
        bonus += s.Bonus(file, static_cast<int>(n));
    }
    EXPECT_EQ(s.Panel(12), points);
    EXPECT_EQ(s.Panel(16), bonus);
    const test::EdiFile f = test::ParseEdi(s.ReadFile(edi));
    EXPECT_EQ(f.Value("CQSOP"), std::to_string(points));
    EXPECT_EQ(f.Value("CWWLB"), std::to_string(bonus));
    EXPECT_EQ(f.Value("CToSc"), std::to_string(points + bonus));
    // The claim is three parts: squares worked, bonus per square and multiplier. Two squares give
    // "2;500;1", matching a bonus sum of 1000.
    EXPECT_EQ(f.Value("CWWLs"), std::to_string(s.Panel(15)) + ";500;1");
    for (size_t n = 1; n <= s.Records(file); ++n)
        EXPECT_EQ(f.Records.at(n - 1)[10], std::to_string(s.Points(file, static_cast<int>(n))));
}

// Up from the entry row to contact `n` of `count`.
void UpTo(Station& s, int n, int count) {
    // The entry row lies below the last contact, so the count is inclusive: contact 2 of 3 takes
    // two presses.
    for (int i = n; i <= count; ++i) s.Keys.Ext(key::kUp);
}
void ReviseCall(Station& s, int n, int count, const std::string& was, const std::string& call) {
    UpTo(s, n, count);
    // One Backspace per character empties the field only if `was` is the call as stored.
    for (size_t i = 0; i < was.size(); ++i) s.Keys.Key(Char(key::kBackspace));
    // The four Enters pass through CALL, both reports and LOC; leaving LOC is what stores the
    // contact.
    s.Keys.Type(call).Enter().Enter().Enter().Enter();
}
void ReviseLoc(Station& s, int n, int count, const std::string& loc) {
    UpTo(s, n, count);
    // Space jumps from CALL to LOC, where the typed locator replaces the old one without
    // backspacing.
    s.Keys.Key(Char(' ')).Type(loc).Enter();
}

TEST(ContestScoring, TheBonusGoesToTheFirstCountingContactOfASquare) {
    // From JO59JW: KP20LE 785 km, IO91WM 1156, IO91AA 1272, KP20AA 736, JO60AA 1106.
    using Contacts = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* Name;
        Contacts Typed;
        std::function<void(Station&)> Revise;
        // One entry per contact, in log order. A dupe has 0 points and holds no square, so in the
        // first case QA2XY/P leaves IO91 to QB3C. In the last, correcting contact 2 makes contact
        // 3 count: 1106 points and 500 bonus.
        std::vector<int16_t> Points, Bonus;
    } cases[] = {
        {"a dupe in a new square",
         {{"QA2XY", "KP20LE"}, {"QA2XY/P", "IO91WM"}, {"QB3C", "IO91AA"}},
         [](Station&) {},
         {785, 0, 1272},
         {500, 0, 500}},
        {"a revision into a dupe",
         {{"QA2XY", "KP20LE"}, {"QB1AA", "IO91WM"}},
         [](Station& s) { ReviseCall(s, 2, 2, "QB1AA", "QA2XY"); },
         {785, 0},
         {500, 0}},
        {"a revision out of a dupe",
         {{"QA2XY", "KP20LE"}, {"QA2XY", "IO91WM"}},
         [](Station& s) { ReviseCall(s, 2, 2, "QA2XY", "QB1AA"); },
         {785, 1156},
         {500, 500}},
        {"a revision into a new square",
         {{"QA2XY", "KP20LE"}, {"QB1AA", "KP20AA"}},
         [](Station& s) { ReviseLoc(s, 2, 2, "IO91WM"); },
         {785, 1156},
         {500, 500}},
        {"a call correction that frees a later contact",
         {{"QA2XY", "KP20LE"}, {"QB1AA", "IO91WM"}, {"QB1AA", "JO60AA"}},
         [](Station& s) { ReviseCall(s, 2, 3, "QB1AA", "QC5ZZ"); },
         {785, 1156, 1106},
         {500, 500, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Station s;
        for (const auto& [call, loc] : c.Typed) s.Contact(call, loc);
        c.Revise(s);
        s.WriteEdi();
        EXPECT_EQ(s.Run(), -1);
        // Fatal on a mismatch, because the loop below reads a record for each expected value.
        ASSERT_EQ(s.Records("APRIL.144"), c.Points.size());
        for (size_t n = 1; n <= c.Points.size(); ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(s.Points("APRIL.144", static_cast<int>(n)), c.Points[n - 1]);
            EXPECT_EQ(s.Bonus("APRIL.144", static_cast<int>(n)), c.Bonus[n - 1]);
        }
        ExpectAgreement(s, "APRIL.144", "APRIL_144.EDI");
    }
}

TEST(ContestScoring, AMicrowaveRevisionIsScoredOnItsOwnBandWhicheverBandIsSelected) {
    // Bands from 4 up share the file APRIL.~MI, so a revised contact need not belong to the
    // selected band.
    for (int own = 4; own <= kBandCount; ++own) {
        for (int selected = 4; selected <= kBandCount; ++selected) {
            if (selected == own) continue;
            SCOPED_TRACE(BandLabel(own) + " revised with " + BandLabel(selected) + " selected");
            // Band 4 counts once, 5 and 6 twice, then 7 three times and 8 four times: 785 km on
            // band 8 gives 3140.
            const int factor = own == 4 ? 1 : own <= 6 ? 2 : own - 4;
            // False re-enters the contact unchanged, which must not rescore it with the selected
            // band's factor.
            for (bool newLocator : {false, true}) {
                Station s;
                s.WriteFile("APRIL.~MI", test::RecordsBytes({{.Call = "QA9AAA",
                                                              .Loc = "KP20LE",
                                                              .Points = factor * 785,
                                                              .Bonus = 100,
                                                              .Band = BandLabel(own)}}));
                s.Keys.Ext(static_cast<uint8_t>(key::kAlt1 + selected - 1)).Ext(key::kUp);
                if (newLocator)
                    s.Keys.Key(Char(' ')).Type("IO91WM").Enter();
                else
                    s.Keys.Enter().Enter().Enter().Enter();
                EXPECT_EQ(s.Run(), -1);
                EXPECT_EQ(s.Points("APRIL.~MI", 1), factor * (newLocator ? 1156 : 785));
                // It is the only contact in the file, so it keeps its square bonus even when the
                // square changes.
                EXPECT_EQ(s.Bonus("APRIL.~MI", 1), 100);
                EXPECT_EQ(s.Panel(12), s.Points("APRIL.~MI", 1));
            }
        }
    }
}

TEST(ContestScoring, UnderIaruRulesEachBandCountsItsOwnSerialFromOne) {
    Station s;
    s.WriteFile("APRIL.SET", "RULES=IARU\r\n");
    s.Keys.Ext(key::kAlt1 + 3);  // 1.3 GHz
    s.Contact("QA9AAA", "KP20LE").Contact("QB1XX", "IO91WM");
    s.Keys.Ext(key::kAlt1 + 7);  // 10 GHz, the same file
    // The call was already worked on 1.3 GHz, but on another band it is no dupe and still scores.
    s.Contact("QA9AAA", "KP20LE");
    s.Keys.Ext(key::kAlt1 + 3);
    // Left without Enter, so this contact is not logged and the file keeps three records.
    s.Keys.Type("QC2ZZ");
    EXPECT_EQ(s.Run(), -1);
    // The entry row, back on 1.3 GHz, sends its third number there.
    s.Ctx.Entry.AbbrevOn = false;
    // Two contacts are logged on 1.3 GHz, so the next number is 003; counting the whole file would
    // give 004.
    s.Ctx.Keyer.CwSendQueue = "%3";
    ExpandMacro(TickViewOf(s.Ctx));
    EXPECT_EQ(s.Ctx.Keyer.CwSendQueue.Str(), "003");
    EXPECT_EQ(s.Row(1, 7, 18), " RULES IARU ");
    const std::string mi = s.ReadFile("APRIL.~MI");
    ASSERT_EQ(mi.size(), 3u * 56);
    std::vector<std::string> numbers;
    // The number follows its length byte and is padded with blanks to four places.
    for (size_t at = 0; at < mi.size(); at += 56) numbers.push_back(mi.substr(at + 1, 4));
    EXPECT_EQ(numbers, (std::vector<std::string>{"   1", "   2", "   1"}));
    // The same path counts 785 in the tests above, and band 8 would make that 3140; here it is
    // 786.
    EXPECT_EQ(s.Points("APRIL.~MI", 3), 786);  // no band factor
}

}  // namespace
}  // namespace teskalo
