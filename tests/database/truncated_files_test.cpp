// Each file the program reads, cut at every length: it loads, or it is refused
// with a clear error; either way the file stays byte for byte as it was.

#include <gtest/gtest.h>

#include <algorithm>

#include "database/band_log.h"
#include "database/call_loc_database.h"
#include "database/parameter_file.h"
#include "platform/files/runtime_error.h"
#include "support/harness.h"

namespace teskalo::test {
namespace {

// Builds a record whose other fields are the same in each contact. The number is passed already
// padded to four characters.
QsoRecord Contact(const char* number, const char* call, const char* locator) {
    QsoRecord r;
    r.Number = number;
    r.Date = "261222";
    r.Time = "0807";
    r.Call = call;
    r.RstSent = "599";
    r.RstRcvd = "579";
    r.Band = "144";
    r.Mode = "CW";
    r.Loc = locator;
    r.Points = 1234;
    r.Bonus = 500;
    return r;
}

// Three records of 56 bytes make 168 bytes, so of the 169 cuts only 0, 56, 112 and 168 load. A cut
// at 100 leaves 44 bytes over and must be refused.
TEST(TruncatedFiles, ABandLogLoadsItsWholeRecordsOrIsRefused) {
    const std::vector<QsoRecord> contacts = {Contact("   1", "QB1CD", "KP20LE"),
                                             Contact("   2", "QC3EF/P", "JO59JW"),
                                             Contact("   3", "QD4GH", "JN49AA")};
    std::string whole;
    for (const QsoRecord& r : contacts) {
        RecordBytes b = SerializeQso(r);
        whole.append(b.begin(), b.end());
    }
    for (size_t length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        // A new harness for each length keeps records loaded by an earlier cut from satisfying the
        // checks.
        Harness h;
        const std::string cut = whole.substr(0, length);
        h.WriteFile("CUT.144", cut);
        h.Ctx.Log.LogName = "CUT";
        const size_t records = length / kQsoRecordSize;
        try {
            SwitchBandFile(h.Ctx, 2);
            // Loading and refusal both check the remainder, so neither outcome can pass at a wrong
            // length.
            EXPECT_EQ(length % kQsoRecordSize, 0u);
            // An empty file is valid too: it holds no records, and the next contact is number 1.
            EXPECT_EQ(h.Ctx.Log.NextQso, records + 1);
            for (size_t n = 1; n <= records; ++n)
                EXPECT_EQ(h.Ctx.Log.Slot(static_cast<int>(n)).Call.Str(),
                          contacts[n - 1].Call.Str());
        } catch (const RuntimeError& e) {
            EXPECT_NE(length % kQsoRecordSize, 0u);
            EXPECT_EQ(e.Code(), kErrorDiskRead);
            EXPECT_EQ(e.File(), "CUT.144");
            EXPECT_NE(e.Reason().find("not a whole number of 56-byte records"), std::string::npos);
        }
        EXPECT_EQ(h.ReadFile("CUT.144"), cut);
    }
}

TEST(TruncatedFiles, AParameterFileLoadsOnceItsLastNumberIsThereOrIsRefused) {
    const std::string whole = ParameterFileText("QA1AB", "JO59JW");
    // The first character of line 19, the last number line.
    size_t lastNumber = 0;
    for (int line = 1; line < 19; ++line) lastNumber = whole.find('\n', lastNumber) + 1;
    for (size_t length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        Harness h;
        const std::string cut = whole.substr(0, length);
        h.WriteFile("CUT.PAR", cut);
        h.Ctx.Log.ParFileName = "CUT.PAR";
        h.Ctx.Station.OwnCall = "KEPT";
        try {
            ReadParameterFile(h.Ctx);
            EXPECT_GT(length, lastNumber);
            EXPECT_EQ(h.Ctx.Station.OwnCall, "QA1AB");
        } catch (const RuntimeError& e) {
            EXPECT_LE(length, lastNumber);
            EXPECT_EQ(e.Code(), kErrorBadNumber);
            EXPECT_EQ(e.File(), "CUT.PAR");
            EXPECT_EQ(h.Ctx.Station.OwnCall, "KEPT");  // nothing taken from a refused file
        }
        EXPECT_EQ(h.ReadFile("CUT.PAR"), cut);
    }
}

// Each line is 14 characters and a two-character line end, 48 bytes in all. No cut is refused
// here, since a partial last line counts as an entry.
TEST(TruncatedFiles, TheDatabaseKeepsEveryLineThatIsThere) {
    const std::vector<std::string> lines = {"QA1AB   JO59JW", "QB2CD   KP20LE", "QC3EF/P JO60AA"};
    const std::string whole = Files::JoinLines(lines);
    for (size_t length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        Harness h;
        const std::string cut = whole.substr(0, length);
        h.WriteFile(kCallLocFile, cut);
        h.Ctx.Station.DbaseOn = true;
        OpenCallDatabase(h.Ctx);
        const size_t ends = static_cast<size_t>(std::count(cut.begin(), cut.end(), '\n'));
        // A rest without a line feed adds one entry: a cut at 20 has one line feed and then
        // "QB2C", so two are expected.
        const size_t expected = ends + (cut.empty() || cut.back() == '\n' ? 0 : 1);
        // This must stop the test on failure, because the loop below reads as many entries as are
        // expected.
        ASSERT_EQ(h.Ctx.Db.DbCount, static_cast<int>(expected));
        for (size_t i = 0; i < expected; ++i) {
            const std::string& entry = h.Ctx.Db.Entries[i];
            // A partial entry must be the beginning of its line. At a cut of 15 the text ends in a
            // lone carriage return, which must not stay in the entry or the comparison fails.
            EXPECT_EQ(lines[i].substr(0, entry.size()), entry);
            if (i < ends) {
                EXPECT_EQ(entry, lines[i]);
            }
        }
        EXPECT_EQ(h.ReadFile(kCallLocFile), cut);
    }
}

}  // namespace
}  // namespace teskalo::test
