#include "database/parameter_file.h"

#include <gtest/gtest.h>

#include "platform/files/runtime_error.h"
#include "support/harness.h"

namespace teskalo {
namespace {

// The file of a log set up for QA1AB in JO59JW on the first serial port (3F8h).
const std::string kSetupFile =
    "QA1AB\r\n"
    "JO59JW\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "1020\r\n"
    "CQ TEST  QA1AB  QA1AB\r\n"
    "\r\n"
    "TU  QA1AB\r\n"
    "QA1AB\r\n"
    "\r\n"
    "QRZ ? QA1AB\r\n"
    "RST?\r\n"
    "?\r\n"
    "SRI QSO B4 \r\n"
    "JO59JW\r\n"
    "32\r\n"
    "0\r\n"
    "0\r\n"
    "FALSE\r\n"
    "TRUE\r\n";

class ParameterFileTest : public ::testing::Test {
  protected:
    // The reader and the writer take the file name from the context, so it must be set before
    // either is called.
    ParameterFileTest() { h.Ctx.Log.ParFileName = "APRIL.PAR"; }

    // The setup file with line n (one-based) replaced.
    static std::string WithLine(size_t n, const std::string& text) {
        // The split relies on the text ending in a line end: find then succeeds on every pass, and
        // no empty 22nd line is added.
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < kSetupFile.size()) {
            size_t end = kSetupFile.find("\r\n", start);
            lines.push_back(kSetupFile.substr(start, end - start));
            start = end + 2;
        }
        // The checked at() throws for a line number outside 1 to 21, so a mistyped case cannot
        // pass unnoticed.
        lines.at(n - 1) = text;
        return Files::JoinLines(lines);
    }

    test::Harness h;
};

TEST_F(ParameterFileTest, WritesTheTwentyOneLinesOfANewStation) {
    StationParams& s = h.Ctx.Station;
    s.OwnCall = "QA1AB";
    s.OwnLocator = "JO59JW";
    s.KeyPortRegister = 1020;
    // The messages are built from the call and the locator, so both must be set first. The speed
    // of 32 and the FALSE in the expected text come from the defaults of StationParams.
    SetDefaultMessages(s);
    s.ChkOn = true;
    WriteParameterFile(h.Ctx);
    EXPECT_EQ(h.ReadFile("APRIL.PAR"), kSetupFile);
}

TEST_F(ParameterFileTest, DefaultMessagesAreCutTo35Characters) {
    StationParams s;
    // F1 is 9 + 14 + 2 + 14 = 39 characters, so the cut to 35 takes the last four of the second
    // call.
    s.OwnCall = "QA1ABCDEFGHIJK";  // 14 characters: F1 would be 39
    s.OwnLocator = "JO59JW";
    SetDefaultMessages(s);
    EXPECT_EQ(s.FKeyMessages[0], "CQ TEST  QA1ABCDEFGHIJK  QA1ABCDEFG");
    EXPECT_EQ(s.FKeyMessages[2], "TU  QA1ABCDEFGHIJK");
    EXPECT_EQ(s.FKeyMessages[5], "QRZ ? QA1ABCDEFGHIJK");
    EXPECT_EQ(s.FKeyMessages[9], "JO59JW");
}

TEST_F(ParameterFileTest, ReadsTheFileAndWritesItBackWithTheWorkedTime) {
    h.WriteFile("APRIL.PAR", kSetupFile);
    ReadParameterFile(h.Ctx);
    const StationParams& s = h.Ctx.Station;
    EXPECT_EQ(s.OwnCall, "QA1AB");
    EXPECT_EQ(s.OwnLocator, "JO59JW");
    EXPECT_EQ(s.KeyPortRegister, 1020);
    EXPECT_EQ(s.FKeyMessages[0], "CQ TEST  QA1AB  QA1AB");
    EXPECT_EQ(s.FKeyMessages[8], "SRI QSO B4 ");
    EXPECT_EQ(s.CwSpeed, 32);
    EXPECT_FALSE(s.DbaseOn);
    EXPECT_TRUE(s.ChkOn);
    // The position is the centre of the locator square. East: 0 + 10 + 9 * 5' + 2.5' = 10.791667
    // degrees; north: 50 + 9 + 22 * 2.5' + 1.25' = 59.9375 degrees.
    EXPECT_NEAR(h.Ctx.OwnPosition.Longitude, 10.791667, 1e-6);
    EXPECT_NEAR(h.Ctx.OwnPosition.Latitude, 59.9375, 1e-6);

    h.Ctx.Keyer.ActiveWorkedTime = 123456;
    WriteParameterFile(h.Ctx);
    EXPECT_EQ(h.ReadFile("APRIL.PAR"), WithLine(18, "123456"));
}

TEST_F(ParameterFileTest, ReadsLineFeedOnlyFiles) {
    std::string lf = kSetupFile;
    // Each pass erases one carriage return and leaves its line feed, so the search runs out of
    // pairs and the loop ends.
    for (size_t p; (p = lf.find("\r\n")) != std::string::npos;) lf.erase(p, 1);
    h.WriteFile("APRIL.PAR", lf);
    ReadParameterFile(h.Ctx);
    EXPECT_EQ(h.Ctx.Station.FKeyMessages[9], "JO59JW");
    EXPECT_TRUE(h.Ctx.Station.ChkOn);
}

TEST_F(ParameterFileTest, OnlyFalseReadsAsFalse) {
    struct Case {
        std::string Line;
        bool On;
    } cases[] = {{"FALSE", false}, {"TRUE", true}, {"false", true},
                 {"NO", true},     {"", true},     {"FALSE x", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("line \"" + c.Line + "\"");
        h.WriteFile("APRIL.PAR", WithLine(20, c.Line));
        ReadParameterFile(h.Ctx);
        EXPECT_EQ(h.Ctx.Station.DbaseOn, c.On);
        h.WriteFile("APRIL.PAR", WithLine(21, c.Line));
        ReadParameterFile(h.Ctx);
        EXPECT_EQ(h.Ctx.Station.ChkOn, c.On);
    }
}

TEST_F(ParameterFileTest, LongTextLinesAreCutTo35) {
    const std::string forty = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!@#$";
    h.WriteFile("APRIL.PAR", WithLine(7, forty));
    ReadParameterFile(h.Ctx);
    EXPECT_EQ(h.Ctx.Station.FKeyMessages[0], forty.substr(0, 35));
    WriteParameterFile(h.Ctx);
    EXPECT_EQ(h.ReadFile("APRIL.PAR"), WithLine(7, forty.substr(0, 35)));
}

// Numbers too big for their field wrap: 66556 - 65536 = 1020, 288 - 256 = 32 and 300 - 256 = 44.
// The speed of 0 follows a case that left 40, so the 32 expected there cannot be a leftover.
TEST_F(ParameterFileTest, NumbersAreTheFirstWordWithTheirLowBitsKept) {
    struct Case {
        size_t Line;
        std::string Text;
        uint32_t Expected;
    } cases[] = {
        {6, "  1020  rest of line", 1020},
        {6, "66556", 1020},  // 16 bits
        {17, "288", 32},     // 8 bits
        {17, "+40", 40},
        {17, "0", 32},  // a speed of 0 is the default speed
        {18, "4294967295", 4294967295u},
        {19, "\t300", 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.Line) + " \"" + c.Text + "\"");
        h.WriteFile("APRIL.PAR", WithLine(c.Line, c.Text));
        ReadParameterFile(h.Ctx);
        const StationParams& s = h.Ctx.Station;
        const uint32_t values[] = {s.KeyPortRegister, s.CwSpeed, h.Ctx.Keyer.ActiveWorkedTime,
                                   s.CwAcceleration};
        const size_t index = c.Line == 6 ? 0 : c.Line - 16;
        EXPECT_EQ(values[index], c.Expected);
    }
}

TEST_F(ParameterFileTest, ANumberLineWithoutANumberIsARunTimeErrorAndChangesNothing) {
    struct Case {
        const char* Name;
        std::string File;
    } cases[] = {
        {"empty port line", WithLine(6, "")},
        {"text speed", WithLine(17, "fast")},
        {"digits then letters", WithLine(18, "12abc")},
        {"negative acceleration", WithLine(19, "-1")},
        {"beyond 32 bits", WithLine(18, "4294967296")},
        {"file of eleven lines", kSetupFile.substr(0, kSetupFile.find("QRZ"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        h.WriteFile("APRIL.PAR", c.File);
        h.Ctx.Station = StationParams{};
        h.Ctx.Station.OwnCall = "BEFORE";
        h.Ctx.Keyer.ActiveWorkedTime = 77;
        try {
            ReadParameterFile(h.Ctx);
            // Without this a read that throws nothing would skip the checks in the handler and
            // pass.
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Code(), kErrorBadNumber);
            EXPECT_EQ(e.Operation(), "read");
            EXPECT_EQ(e.File(), "APRIL.PAR");
            EXPECT_EQ(e.Reason(), "Invalid numeric format");
        }
        EXPECT_EQ(h.ReadFile("APRIL.PAR"), c.File);
        EXPECT_EQ(h.Ctx.Station.OwnCall, "BEFORE");
        EXPECT_EQ(h.Ctx.Keyer.ActiveWorkedTime, 77u);
    }
}

TEST_F(ParameterFileTest, AMissingFileIsARunTimeError) {
    EXPECT_THROW(ReadParameterFile(h.Ctx), RuntimeError);
}

// A bad locator is no runtime error: the text is still taken over, the result is false and the
// position is 0, 0.
TEST_F(ParameterFileTest, ADamagedOwnLocatorGivesNoPosition) {
    h.WriteFile("APRIL.PAR", WithLine(2, "JO5"));
    EXPECT_FALSE(ReadParameterFile(h.Ctx));
    EXPECT_EQ(h.Ctx.Station.OwnLocator, "JO5");
    EXPECT_EQ(h.Ctx.OwnPosition.Longitude, 0);
    EXPECT_EQ(h.Ctx.OwnPosition.Latitude, 0);
}

}  // namespace
}  // namespace teskalo
