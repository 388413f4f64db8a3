/*
 * Checks how a contact turns into a dupe verdict, points, a bonus and totals, using a harness
 * whose context holds the log, the entry state, the score and the screen. Dupe tests append
 * contacts, ask about a call and read back the verdict, the check window and the log row;
 * CurrentQso decides which of the own contacts are compared, namely those before it. In scoring,
 * ScoreContact comes first and sets distance and points, then CreditNewContact adds the points to
 * the mode's total and awards the bonus for a new square. RecountTotals has to rebuild those
 * figures from the log after an edit.
 */
#include "scoring/scoring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/check_duplicate.h"
#include "model/band_table.h"
#include "model/locator.h"
#include "model/qso_record.h"
#include "support/harness.h"
#include "support/other_positions.h"

namespace teskalo {
namespace {

using test::Harness;

// Screen position of a log-window column on window line `line`.
int ScreenCol(int logColumn) {
    // The log window begins at screen column 2, so its column 14, where the call stands, is screen
    // column 15.
    return logColumn + 1;
}
int ScreenRow(int line) {
    return line + 9;
}

// Contacts share one date and time unless a test alters them. Reports and modes are padded to
// three characters, as in "59 " and "CW ".
QsoRecord Contact(const std::string& call, const std::string& loc, const std::string& mode = "SSB",
                  const std::string& band = "144M", int16_t points = 0, int16_t bonus = 0) {
    QsoRecord r;
    r.Date = "221226";
    r.Time = "0807";
    r.Call = call;
    r.RstSent = "59 ";
    r.RstRcvd = "57 ";
    r.Band = band;
    r.Mode = mode;
    r.Loc = loc;
    r.Points = points;
    r.Bonus = bonus;
    return r;
}

// Logs the record in the entry slot and moves the entry row past it.
void Append(Harness& h, QsoRecord r) {
    // The number is taken before NextQso advances, so text and slot agree. CurrentQso ends equal
    // to NextQso, which stands for a new entry: a dupe check then looks at the whole log, and a
    // test that revises a contact must set CurrentQso after its last Append.
    Logbook& log = h.Ctx.Log;
    r.Number = NumberText(log.NextQso);
    log.Slot(log.NextQso) = r;
    ++log.NextQso;
    log.CurrentQso = log.NextQso;
}

void SelectLogWindowForTest(Harness& h) {
    h.Ctx.Con.Window(2, 10, 60, 17);
    h.Ctx.Con.TextBackground(2);
    h.Ctx.Con.TextColor(15);
}

// The call is first cut to ten characters. Then, working from the right, a "/" at position 5 or
// later goes together with all that follows it, and one at positions 4 to 2 is deleted alone.
// "Q3/Q1XYZ/MM" becomes "Q3/Q1XYZ/M", loses "/M" from position 9 and then the "/" at position 3,
// which leaves "Q3Q1XYZ".
TEST(NormaliseCall, HandlesDesignatorsAtEveryPosition) {
    struct Case {
        const char* call;
        const char* expected;
    } cases[] = {
        {"Q1XYZ/P", "Q1XYZ"},
        {"Q2/Q1XYZ", "Q2Q1XYZ"},
        {"Q3/Q1XYZ/MM", "Q3Q1XYZ"},  // eleven characters: only ten take part
        {"Q1XYZ", "Q1XYZ"},
        {"", ""},
        {"/Q1XYZ", "/Q1XYZ"},  // a "/" at position 1 stays
        {"Q1/", "Q1"},         // position 3: the "/" alone goes
        {"Q1X/", "Q1X"},       // position 4
        {"Q1XY/", "Q1XY"},     // position 5: suffix (here empty) goes
        {"/", "/"},
        {"////", "/"},                   // positions 4, 3, 2 deleted one by one
        {"//////////", "/"},             // ten: 10..5 cut, then 4..2 deleted
        {"A/B/C/D/E/F", "ABC"},          // cut to "A/B/C/D/E/" first
        {"Q1XYZ/P/QRP", "Q1XYZ"},        // cut to "Q1XYZ/P/QR"
        {"Q1ABCDEFGHIJ", "Q1ABCDEFGH"},  // no designator: only the cut
        {"/Q/1/XYZ", "/Q1"},             // position 5 cuts the rest, then 3 goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(NormaliseCall(c.call), c.expected);
    }
}

// A dupe needs both the normalised call and the band label to be equal. A suffix vanishes in
// normalising, while a prefix stays part of the call, so Q2/Q1XYZ is compared as Q2Q1XYZ and does
// not match Q1XYZ.
TEST(CheckDuplicate, MatchesNormalisedCallOnTheSameBandLabelWhateverTheMode) {
    struct Case {
        const char* name;
        QsoRecord earlier;
        const char* call;
        const char* band;
        bool dupe;
    } cases[] = {
        {"portable after plain", Contact("Q1XYZ", "JO59JW"), "Q1XYZ/P", "144M", true},
        {"plain after portable", Contact("Q1XYZ/P", "JO59JW"), "Q1XYZ", "144M", true},
        {"prefix makes another call", Contact("Q1XYZ", "JO59JW"), "Q2/Q1XYZ", "144M", false},
        {"CW after SSB", Contact("Q1XYZ", "JO59JW", "SSB"), "Q1XYZ", "144M", true},
        {"other band label", Contact("Q1XYZ", "JO59JW"), "Q1XYZ", "432M", false},
        {"microwave bands share a log, not dupes", Contact("Q1XYZ", "JO59JW", "CW ", "1.3G"),
         "Q1XYZ", "5.7G", false},
        {"longer call is not a dupe", Contact("Q1XYZA", "JO59JW"), "Q1XYZ", "144M", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Append(h, c.earlier);
        EXPECT_EQ(CheckDuplicate(h.Ctx, c.call, c.band), c.dupe);
    }
}

TEST(CheckDuplicate, OnlyContactsBeforeTheEditedOneCount) {
    Harness h;
    for (int n = 1; n <= 9; ++n)
        Append(h, Contact(std::string("Q").append(std::to_string(n)) + "AAA", "JO59JW"));
    // Contact 5 changed to the call of contact 9: 9 comes later, so no dupe.
    h.Ctx.Log.CurrentQso = 5;
    EXPECT_FALSE(CheckDuplicate(h.Ctx, "Q9AAA", "144M"));
    // Contact 9 changed to the call of contact 5: 5 comes earlier.
    h.Ctx.Log.CurrentQso = 9;
    EXPECT_TRUE(CheckDuplicate(h.Ctx, "Q5AAA", "144M"));
    // The first contact with a call is never its own dupe.
    h.Ctx.Log.CurrentQso = 1;
    EXPECT_FALSE(CheckDuplicate(h.Ctx, "Q1AAA", "144M"));
}

// Until a dupe turns up, calls that merely contain the text are listed too; from then on only
// dupes are. Contacts 1, 3 and 5 therefore show and contact 4 does not.
TEST(CheckDuplicate, ListsPartialMatchesWhiteUntilADupeAndDupesLightRed) {
    Harness h;
    Append(h, Contact("QA1ABC", "JO59JW", "CW ", "144M", 785));  // partial
    Append(h, Contact("Q9ZZZ", "KP20LE"));                       // unrelated
    Append(h, Contact("QA1AB", "IO91WM", "SSB", "144M", 1156));  // dupe
    Append(h, Contact("QA1ABD", "JO59JW"));                      // partial after the dupe
    Append(h, Contact("QA1AB/P", "JO60AA", "FM ", "144M", 12));  // second dupe
    h.Ctx.Log.Slot(3).Date = "010227";
    // This is a line of the log window, not a contact number: the dupe check rewrites the call on
    // this line.
    h.Ctx.Log.CurrentRow = 3;

    EXPECT_TRUE(CheckDuplicate(h.Ctx, "QA1AB", "144M"));

    const std::string lines[] = {
        "    1 22-12-26  0807 QA1ABC 57  144M JO59JW CW  785",
        "    3 01-02-27  0807 QA1AB 57  144M IO91WM SSB 1156",
        "    5 22-12-26  0807 QA1AB/P 57  144M JO60AA FM  12",
    };
    const uint8_t attrs[] = {0x1F, 0x1C, 0x1C};  // white, light red on blue
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[i]);
        const std::string expected = lines[i] + std::string(61 - lines[i].size(), ' ');
        EXPECT_EQ(h.Row(19 + i, 1, 61), expected);
        EXPECT_EQ(h.AttrAt(2, 19 + i), attrs[i]);
    }
    // A blank fourth line shows that contact 4, a partial match after the dupe, was left out.
    EXPECT_EQ(h.Row(22, 1, 61), std::string(61, ' '));

    // The call in the log row is rewritten light red on green, filled to nine.
    EXPECT_EQ(h.Row(ScreenRow(3), ScreenCol(14), ScreenCol(23)), "QA1AB\xDB\xDB\xDB\xDB ");
    EXPECT_EQ(h.AttrAt(ScreenCol(14), ScreenRow(3)), 0x2C);
    EXPECT_EQ(h.AttrAt(ScreenCol(22), ScreenRow(3)), 0x2C);
    // The log window is current again, white on green.
    EXPECT_EQ(h.Ctx.Con.CurrentWindow(), (WindowRect{2, 10, 60, 17}));
    EXPECT_EQ(h.Ctx.Con.TextAttr(), 0x2F);
}

// The call is filled with block characters up to nine cells. A call of three characters gets six
// blocks, one of nine gets none, and one of ten is written whole, over the tenth cell as well.
TEST(CheckDuplicate, DupeFillStopsAtNineCharacters) {
    struct Case {
        const char* call;
        const char* shown;  // ten cells from the CALL column
    } cases[] = {
        {"Q1A", "Q1A\xDB\xDB\xDB\xDB\xDB\xDB."},
        {"QA1ABCDEF", "QA1ABCDEF."},
        {"QA1ABCDEFG", "QA1ABCDEFG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Harness h;
        Append(h, Contact(c.call, "JO59JW"));
        h.Ctx.Log.CurrentRow = 2;
        // Dots mark the ten cells beforehand, so a cell that was not written still shows one.
        // SetChar counts from 0 while ScreenCol and ScreenRow count from 1, hence the - 1.
        for (int col = 1; col <= 10; ++col)
            h.Screen.SetChar(ScreenCol(13 + col) - 1, ScreenRow(2) - 1, '.');
        EXPECT_TRUE(CheckDuplicate(h.Ctx, c.call, "144M"));
        EXPECT_EQ(h.Row(ScreenRow(2), ScreenCol(14), ScreenCol(23)), c.shown);
    }
}

// An empty text is contained in any call, so without a special case the logged contact would be
// listed as a partial match.
TEST(CheckDuplicate, EmptyCallClearsTheWindowAndListsNothing) {
    Harness h;
    Append(h, Contact("Q1XYZ", "JO59JW"));
    // Row 25 is the last row checked below; filling it proves that the clearing reaches the
    // bottom.
    for (int col = 1; col <= 61; ++col) h.Screen.SetChar(col - 1, 24, 'x');
    EXPECT_FALSE(CheckDuplicate(h.Ctx, "", ""));
    for (int row = 19; row <= 25; ++row) EXPECT_EQ(h.Row(row, 1, 61), std::string(61, ' '));
    EXPECT_EQ(h.AttrAt(1, 19) >> 4, 1);  // blue
}

TEST(CheckDuplicate, WithoutAlertLeavesTheSendingAlone) {
    Harness h;
    Append(h, Contact("Q1XYZ", "JO59JW"));
    // With the message and the queue both filled, a dupe that sent or cleared something would
    // change the queue.
    h.Ctx.Station.FKeyMessages[8] = "SRI QSO B4 ";
    h.Ctx.Keyer.CwSendQueue = "TEST Q1XYZ";
    EXPECT_TRUE(CheckDuplicate(h.Ctx, "Q1XYZ", "144M", /*alert=*/false));
    EXPECT_EQ(h.Ctx.Keyer.CwSendQueue.Str(), "TEST Q1XYZ");
}

// The own log is empty here, so verdict and line can come from position B alone. A match on
// another band is listed without being a dupe, and so is a longer call that contains the text.
TEST(CheckDuplicate, OtherPositionsContactsOnTheBandCount) {
    struct Case {
        const char* name;
        QsoRecord other;
        const char* call;
        bool dupe;
        bool listed;
    } cases[] = {
        {"same call, same band", Contact("Q1XYZ", "JO59JW"), "Q1XYZ/P", true, true},
        {"other band", Contact("Q1XYZ", "JO59JW", "SSB", "432M"), "Q1XYZ", false, true},
        {"call contains the text", Contact("Q1XYZA", "JO59JW"), "Q1XYZ", false, true},
        {"unrelated", Contact("Q9ZZZ", "JO59JW"), "Q1XYZ", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        test::AddOtherContact(h.Ctx, "B", 4, c.other);
        const DupeCheck found = FindDuplicates(h.Ctx, c.call, "144M");
        EXPECT_EQ(found.Dupe, c.dupe);
        ASSERT_EQ(found.Lines.size(), c.listed ? 1u : 0u);
        if (c.listed) {
            EXPECT_EQ(found.Lines[0].Position, "B");
        }
    }
}

// A revised contact is a dupe of another position's contact only when that
// one was logged in the same minute or before it.
TEST(CheckDuplicate, RevisedContactCountsOnlyOtherPositionsContactsNotLater) {
    Harness h;
    Append(h, Contact("Q2AAA", "JO59JW"));  // 22-12-26 08:07
    QsoRecord before = Contact("Q1XYZ", "JO59JW"), same = before, after = before;
    before.Date = "211226";
    after.Time = "0808";
    after.Call = "Q3XYZ";
    test::AddOtherContact(h.Ctx, "B", 1, before);
    test::AddOtherContact(h.Ctx, "C", 1, after);
    // Makes contact 1 the revised one; its date and time become the limit for the other positions'
    // contacts.
    h.Ctx.Log.CurrentQso = 1;
    EXPECT_TRUE(FindDuplicates(h.Ctx, "Q1XYZ", "144M").Dupe);
    EXPECT_FALSE(FindDuplicates(h.Ctx, "Q3XYZ", "144M").Dupe);
    same.Call = "Q4XYZ";
    test::AddOtherContact(h.Ctx, "D", 1, same);
    EXPECT_TRUE(FindDuplicates(h.Ctx, "Q4XYZ", "144M").Dupe);
    // On the entry row every contact the others logged counts.
    h.Ctx.Log.CurrentQso = h.Ctx.Log.NextQso;
    EXPECT_TRUE(FindDuplicates(h.Ctx, "Q3XYZ", "144M").Dupe);
}

TEST(CheckDuplicate, CheckWindowSaysWhichPositionLoggedTheDupe) {
    Harness h;
    Append(h, Contact("QA1ABC", "JO59JW", "CW ", "144M", 785));
    test::AddOtherContact(h.Ctx, "MW", 12, Contact("QA1AB", "IO91WM", "SSB", "144M", 1156));
    EXPECT_TRUE(CheckDuplicate(h.Ctx, "QA1AB", "144M"));
    const std::string lines[] = {
        "    1 22-12-26  0807 QA1ABC 57  144M JO59JW CW  785",
        "   12 22-12-26  0807 QA1AB 57  144M IO91WM SSB 1156 by MW",
    };
    for (int i = 0; i < 2; ++i) {
        const std::string& line = lines[i];
        EXPECT_EQ(h.Row(19 + i, 1, static_cast<int>(line.size())), line);
    }
    EXPECT_EQ(h.AttrAt(2, 20), 0x1C);  // light red: a dupe
}

class Scoring : public ::testing::Test {
  protected:
    void SetUp() override {
        h.Ctx.OwnPosition = LocatorToPosition("JO59JW");
        h.Ctx.Log.CurrentRow = 4;
        SelectLogWindowForTest(h);
    }
    Harness h;
};

// The factor is 1 for bands 1 to 4, 2 for bands 5 and 6, then 3, 4, 5 and 6 for bands 7 to 10: 785
// km on band 10 gives 4710. The distance is capped before it is multiplied, so the highest score
// is 12000; without the cap, 6000 km on band 10 would already overflow int16_t.
TEST_F(Scoring, PointsAreDistanceTimesBandFactorCappedAt2000Km) {
    struct Case {
        int band;
        const char* loc;
        bool dupe;
        uint16_t km;
        int16_t points;
    } cases[] = {
        {1, "KP20LE", false, 785, 785},   {2, "KP20LE", false, 785, 785},
        {3, "KP20LE", false, 785, 785},   {4, "KP20LE", false, 785, 785},
        {5, "KP20LE", false, 785, 1570},  {6, "KP20LE", false, 785, 1570},
        {7, "KP20LE", false, 785, 2355},  {8, "KP20LE", false, 785, 3140},
        {9, "KP20LE", false, 785, 3925},  {10, "KP20LE", false, 785, 4710},
        {2, "QF56OD", false, 2000, 2000}, {10, "QF56OD", false, 2000, 12000},
        {8, "QF56OD", false, 2000, 8000}, {2, "IO91WM", false, 1156, 1156},
        {2, "KP20LE", true, 0, 0},        {10, "QF56OD", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.band) + " " + c.loc + (c.dupe ? " dupe" : ""));
        h.Ctx.Log.CurrentBand = c.band;
        h.Ctx.Entry.DupeFlag = c.dupe;
        // The old values, 9999 here and 77 points below, must be replaced even for a dupe, where
        // both become 0.
        h.Ctx.Entry.QrbKm = 9999;
        QsoRecord r = Contact("Q1XYZ", c.loc, "SSB", BandLabel(c.band), 77);
        ASSERT_TRUE(ScoreContact(h.Ctx, r));
        EXPECT_EQ(h.Ctx.Entry.QrbKm, c.km);
        EXPECT_EQ(r.Points, c.points);
    }
}

// The list covers an empty text, lower case, five characters, a field letter beyond R, a letter in
// a digit's place and a sub-square letter beyond X. On refusal Points and QrbKm keep their old
// values, so a caller has to test the result before using either.
TEST_F(Scoring, RefusedLocatorScoresNothing) {
    for (const char* loc : {"", "jo59jw", "JO59J", "JS59JW", "JO5AJW", "JO59JY"}) {
        SCOPED_TRACE(loc);
        h.Ctx.Entry.QrbKm = 321;
        QsoRecord r = Contact("Q1XYZ", loc, "SSB", "144M", 77);
        EXPECT_FALSE(ScoreContact(h.Ctx, r));
        EXPECT_EQ(r.Points, 77);
        EXPECT_EQ(h.Ctx.Entry.QrbKm, 321);
    }
}

// Unlike a refused locator, the mark is accepted: ScoreContact returns true and sets the points to
// 0, but leaves QrbKm at its old value. The contact still counts in its mode.
TEST_F(Scoring, EmptyLocatorMarkGetsNoDistanceNoPointsAndNoBonus) {
    h.Ctx.Entry.QrbKm = 321;
    QsoRecord r = Contact("Q1XYZ", EmptyLocatorMark);
    ASSERT_TRUE(ScoreContact(h.Ctx, r));
    EXPECT_EQ(h.Ctx.Entry.QrbKm, 321);  // no distance computed
    EXPECT_EQ(r.Points, 0);
    EXPECT_FALSE(CreditNewContact(h.Ctx, r).NewSquare);
    EXPECT_EQ(r.Bonus, 0);
    EXPECT_EQ(h.Ctx.Score.SquaresWorked, 0);
    EXPECT_EQ(h.Ctx.Score.WorkedSquares[0], "");
    EXPECT_EQ(h.Ctx.Score.ModeTotals[1].Count, 1);
}

// The first step scores 0 points, its locator being the station's own, yet earns 500: it is the
// dupe flag and not the lack of points that withholds a bonus. The dupe in KP20 leaves the square
// unlisted, so the later contact there still counts as the first.
TEST_F(Scoring, BonusOncePerSquareAndNeverForADupe) {
    struct Step {
        const char* loc;
        int mode;
        bool dupe;
        int band;
        int16_t bonus;
    } steps[] = {
        {"JO59JW", 1, false, 2, 500},  // first in JO59
        {"JO59AA", 1, false, 2, 0},    // same square, other sub-square
        {"KP20LE", 2, true, 2, 0},     // a dupe holds no square
        {"IO91WM", 2, false, 3, 300},  // the band's own bonus
        {"KP20AA", 4, false, 2, 500},  // the first that counts in KP20
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.loc);
        h.Ctx.Log.CurrentMode = s.mode;
        h.Ctx.Log.CurrentBand = s.band;
        h.Ctx.Entry.DupeFlag = s.dupe;
        QsoRecord r = Contact("Q1XYZ", s.loc, ModeTable(s.mode).ModeName, BandLabel(s.band));
        // Scoring must come first: the credit adds r.Points to the mode's total, and the record
        // starts with 0.
        ASSERT_TRUE(ScoreContact(h.Ctx, r));
        const NewContactCredit credit = CreditNewContact(h.Ctx, r);
        EXPECT_EQ(r.Bonus, s.bonus);
        EXPECT_EQ(credit.NewSquare, s.bonus != 0);
        EXPECT_FALSE(credit.TellSquareListFull);
    }
    const ScoreState& sc = h.Ctx.Score;
    EXPECT_EQ(sc.SquaresWorked, 3);
    EXPECT_EQ(sc.WorkedSquares[0], "JO59");
    EXPECT_EQ(sc.WorkedSquares[1], "IO91");
    EXPECT_EQ(sc.WorkedSquares[2], "KP20");
    EXPECT_EQ(sc.WorkedSquares[3], "");
    EXPECT_EQ(sc.ModeTotals[1].Count, 2);
    EXPECT_EQ(sc.ModeTotals[1].Points, 0 + 110);  // JO59JW to itself, then to JO59AA
    EXPECT_EQ(sc.ModeTotals[2].Count, 2);         // the dupe is a contact of its mode
    EXPECT_EQ(sc.ModeTotals[2].Points, 1156);     // with 0 points
    EXPECT_EQ(sc.ModeTotals[4].Count, 1);
}

// A new square goes into the first empty entry, not to the index SquaresWorked: that count stays 0
// here, yet JO60 lands at index 1.
TEST(AddNewSquare, EmptyAndMarkedSquaresAreNeverNew) {
    Harness h;
    EXPECT_FALSE(AddNewSquare(h.Ctx, ""));
    EXPECT_FALSE(AddNewSquare(h.Ctx, EmptyLocatorMark.substr(0, 4)));
    EXPECT_TRUE(AddNewSquare(h.Ctx, "JO59"));
    EXPECT_FALSE(AddNewSquare(h.Ctx, "JO59"));
    EXPECT_TRUE(AddNewSquare(h.Ctx, "JO60"));
    EXPECT_EQ(h.Ctx.Score.WorkedSquares[1], "JO60");
    EXPECT_EQ(h.Ctx.Score.SquaresWorked, 0);  // counting is the caller's
}

TEST_F(Scoring, RecountMovesTheBonusWithTheSquare) {
    Append(h, Contact("Q1AAA", "JO59JW", "SSB", "144M", 0, 500));
    Append(h, Contact("Q2AAA", "JO59AA", "CW ", "144M", 10, 0));
    Append(h, Contact("Q3AAA", "KP20LE", "XX ", "144M", 785, 500));  // counts as CW
    Append(h, Contact("Q4AAA", "KP20LE", "FM ", "144M", 785, 0));
    // Only the count is set and WorkedSquares is still empty, so the names checked below must come
    // from the recount going through the log.
    h.Ctx.Score.SquaresWorked = 2;

    // Contact 2 is edited into a new square: it is the first there.
    h.Ctx.Log.CurrentQso = 2;
    h.Ctx.Log.Slot(2).Loc = "IO91WM";
    h.Ctx.Log.Slot(2).Points = 1156;
    // The result names the contacts whose bonus changed: contact 2 went from 0 to 500 and the
    // others kept theirs.
    EXPECT_EQ(RecountTotals(h.Ctx, 2), std::vector<int>{2});

    const ScoreState& sc = h.Ctx.Score;
    EXPECT_EQ(sc.SquaresWorked, 3);
    EXPECT_EQ(sc.WorkedSquares[0], "JO59");
    EXPECT_EQ(sc.WorkedSquares[1], "IO91");
    EXPECT_EQ(sc.WorkedSquares[2], "KP20");
    EXPECT_EQ(sc.WorkedSquares[3], "");
    auto bonuses = [&] {
        std::vector<int16_t> b;
        for (int n = 1; n <= 4; ++n) b.push_back(h.Ctx.Log.Slot(n).Bonus);
        return b;
    };
    EXPECT_EQ(bonuses(), (std::vector<int16_t>{500, 500, 500, 0}));
    EXPECT_EQ(sc.ModeTotals[1].Count, 1);
    EXPECT_EQ(sc.ModeTotals[2].Count, 2);
    EXPECT_EQ(sc.ModeTotals[2].Points, 1156 + 785);
    EXPECT_EQ(sc.ModeTotals[3].Count, 0);
    EXPECT_EQ(sc.ModeTotals[4].Points, 785);

    // Contact 3 moved out of KP20: contact 4 is now the first there.
    h.Ctx.Log.CurrentQso = 3;
    h.Ctx.Log.Slot(3).Loc = "JO59AB";
    // Contact 3 loses its 500 because contact 1 already holds JO59, and contact 4 gains 500 for
    // KP20, so both are returned.
    EXPECT_EQ(RecountTotals(h.Ctx, 3), (std::vector<int>{3, 4}));
    EXPECT_EQ(bonuses(), (std::vector<int16_t>{500, 500, 0, 500}));
    EXPECT_EQ(sc.SquaresWorked, 3);
    EXPECT_EQ(h.Ctx.Log.Slot(3).Points, 106);  // rescored for its new locator

    // An edit that made it a dupe takes its points away.
    h.Ctx.Log.CurrentQso = 2;
    h.Ctx.Entry.DupeFlag = true;
    RecountTotals(h.Ctx, 2);
    EXPECT_EQ(h.Ctx.Log.Slot(2).Points, 0);
    EXPECT_EQ(sc.ModeTotals[2].Points, 106);
}

// A square such as "AB30" from a running number below 180.
std::string NthSquare(int i) {
    // Each decimal digit has a place of its own, so different numbers give different squares: 149
    // is BE90 and 150 is BF00.
    return {static_cast<char>('A' + i / 100), static_cast<char>('A' + i / 10 % 10),
            static_cast<char>('0' + i % 10), '0'};
}

TEST_F(Scoring, The151stSquareIsLoggedWithoutBonusAndReportedOnce) {
    for (int i = 0; i < kWorkedSquaresCapacity; ++i) {
        QsoRecord r = Contact("Q1XYZ", NthSquare(i) + "MM");
        ASSERT_FALSE(CreditNewContact(h.Ctx, r).TellSquareListFull) << i;
        ASSERT_EQ(r.Bonus, 500) << i;
    }
    ASSERT_EQ(h.Ctx.Score.SquaresWorked, 150);

    QsoRecord r151 = Contact("Q1XYZ", NthSquare(150) + "MM", "SSB", "144M", 40);
    const NewContactCredit credit = CreditNewContact(h.Ctx, r151);
    // The full list costs the contact its bonus, but not its points or its place in the mode
    // totals.
    EXPECT_TRUE(credit.TellSquareListFull);
    EXPECT_FALSE(credit.NewSquare);
    EXPECT_EQ(r151.Bonus, 0);
    EXPECT_EQ(h.Ctx.Score.SquaresWorked, 150);
    EXPECT_EQ(h.Ctx.Score.WorkedSquares[149], NthSquare(149));
    EXPECT_EQ(h.Ctx.Score.ModeTotals[1].Count, 151);
    EXPECT_EQ(h.Ctx.Score.ModeTotals[1].Points, 40);
    EXPECT_TRUE(h.Ctx.Score.SquareListFullReported);

    // Once is enough; a known square neither earns nor reports anything.
    QsoRecord r152 = Contact("Q2XYZ", NthSquare(151) + "MM");
    EXPECT_FALSE(CreditNewContact(h.Ctx, r152).TellSquareListFull);
    QsoRecord known = Contact("Q3XYZ", NthSquare(7) + "AA");
    EXPECT_FALSE(CreditNewContact(h.Ctx, known).TellSquareListFull);
    EXPECT_EQ(r152.Bonus, 0);
    EXPECT_EQ(known.Bonus, 0);
    // AddNewSquare returns false for a full list just as for a known square, so its result alone
    // cannot tell the two apart.
    EXPECT_FALSE(AddNewSquare(h.Ctx, NthSquare(160)));
    EXPECT_EQ(h.Ctx.Score.ModeTotals[1].Count, 153);
}

// The recount keeps the first 150 squares in log order and still counts the ten contacts beyond
// them.
TEST_F(Scoring, RecountOfALogWithMoreThan150SquaresKeepsTheList) {
    for (int i = 0; i < 160; ++i)
        Append(h, Contact(std::string("Q").append(std::to_string(i)).append("XYZ"),
                          NthSquare(i) + "MM"));  // appended: GCC 12 warns falsely of overlap
    RecountTotals(h.Ctx, 1);
    EXPECT_EQ(h.Ctx.Score.SquaresWorked, 150);
    EXPECT_EQ(h.Ctx.Score.WorkedSquares[149], NthSquare(149));
    EXPECT_EQ(h.Ctx.Score.ModeTotals[1].Count, 160);
}

}  // namespace
}  // namespace teskalo
