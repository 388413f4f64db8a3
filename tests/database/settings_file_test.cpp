// The settings file beside the parameter file: written whole, read tolerantly.

#include "database/settings_file.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace teskalo {
namespace {

// The TxRx literal is split because a hex escape takes in every hex digit that follows, and the
// "e" would become part of it. Rules is left at its default.
const LogSettings kAll{.SerialOn = true,
                       .Details = {.ContestName = "IARU R1 UHF",
                                   .Section = "SINGLE",
                                   .TxRx = "Stra\xE1"
                                           "e=TRX",  // CP437 and "=" kept
                                   .Antenna = "2x9 el",
                                   .AntennaHeight = "12;450",
                                   .Power = "100",
                                   .Club = "QRO Club"},
                       .OtherLines = {{"RIGPORT", "/dev/ttyUSB0"}}};

// Known settings come first in a fixed order, and lines under unknown names follow them. There is
// no RULES line because kAll chooses no rule set.
const std::string kAllFile =
    "SERIAL=ON\r\n"
    "CONTEST=IARU R1 UHF\r\n"
    "SECTION=SINGLE\r\n"
    "TXRX=Stra\xE1"
    "e=TRX\r\n"
    "ANTENNA=2x9 el\r\n"
    "ANTHEIGHT=12;450\r\n"
    "POWER=100\r\n"
    "CLUB=QRO Club\r\n"
    "RIGPORT=/dev/ttyUSB0\r\n";

// The round trip shows that a value may itself hold "=": the line is split at the first one, so
// TXRX keeps its "=TRX". RIGPORT is no known setting, yet it must survive a load and save.
TEST(SettingsFile, WritesOneLinePerSettingAndReadsThemBack) {
    test::Harness h;
    SaveLogSettings(h.Disk, "APRIL", kAll);
    EXPECT_EQ(h.ReadFile("APRIL.SET"), kAllFile);
    const LogSettingsLoad load = ReadLogSettings(h.Disk, "APRIL");
    EXPECT_EQ(load.Messages, std::vector<std::string>{});
    EXPECT_EQ(load.Settings, kAll);
}

TEST(SettingsFile, ReadsTolerantlyAndSkipsDamagedLinesWithAMessage) {
    test::Harness h;
    h.WriteFile("APRIL.SET",
                " serial = on \n"
                "garbage\n"
                "\n"
                "=x\n"
                "contest=" +
                    std::string(40, 'C') +
                    "\n"
                    "POWER=12345\n"
                    "SERIAL=maybe\n"
                    "CLUB=A\n"
                    "CLUB=B\n");
    const LogSettingsLoad load = ReadLogSettings(h.Disk, "APRIL");
    EXPECT_EQ(load.Messages,
              (std::vector<std::string>{"APRIL.SET line 2 skipped: no \"=\"",
                                        "APRIL.SET line 4 skipped: no name before \"=\"",
                                        "APRIL.SET line 7 skipped: SERIAL is neither ON nor OFF"}));
    EXPECT_TRUE(load.Settings.SerialOn);
    // Overlong values are cut without a message: 40 characters to 35 here, and 12345 to 1234 for
    // the power.
    EXPECT_EQ(load.Settings.Details.ContestName, std::string(35, 'C'));
    EXPECT_EQ(load.Settings.Details.Power, "1234");
    // For a known setting given twice, the later line wins.
    EXPECT_EQ(load.Settings.Details.Club, "B");
}

TEST(SettingsFile, ALogThatNeverChangedTheDefaultsGetsNoFile) {
    test::Harness h;
    const LogSettingsLoad load = ReadLogSettings(h.Disk, "APRIL");
    EXPECT_EQ(load.Settings, LogSettings{});
    EXPECT_TRUE(load.Messages.empty());
    // Saving defaults must not create a file where none exists.
    SaveLogSettings(h.Disk, "APRIL", load.Settings);
    EXPECT_FALSE(h.FileExists("APRIL.SET"));
    // Turned on and off again: the file that now exists is kept up to date.
    LogSettings on;
    on.SerialOn = true;
    SaveLogSettings(h.Disk, "APRIL", on);
    // Here the file exists, so the defaults must be written too; skipping them would leave
    // SERIAL=ON to be read at the next load.
    SaveLogSettings(h.Disk, "APRIL", {});
    EXPECT_EQ(ReadLogSettings(h.Disk, "APRIL").Settings, LogSettings{});
    EXPECT_TRUE(h.ReadFile("APRIL.SET").starts_with("SERIAL=OFF\r\n"));
}

// A key given again keeps its first place and takes the later value, as the
// one-pass index must keep it.
TEST(SettingsFile, AnUnknownSettingGivenAgainKeepsItsPlaceAndTheLaterValue) {
    test::Harness h;
    h.WriteFile("APRIL.SET", "B=1\r\nA=2\r\nb=3\r\n");
    const LogSettingsLoad load = ReadLogSettings(h.Disk, "APRIL");
    using Lines = std::vector<std::pair<std::string, std::string>>;
    // The lower-case b counts as the same name as B, so its 3 replaces the 1 and no third entry
    // appears.
    EXPECT_EQ(load.Settings.OtherLines, (Lines{{"B", "3"}, {"A", "2"}}));
}

TEST(SettingsFile, RulesAreWrittenOnceChosenAndReadInAnyCase) {
    test::Harness h;
    // Both rounds use the same disk, so the second save must replace the RULES line of the first
    // for the settings to compare equal.
    for (RuleSetId id : {RuleSetId::Iaru, RuleSetId::Teskalo}) {
        LogSettings settings;
        settings.Rules = id;
        SaveLogSettings(h.Disk, "APRIL", settings);
        const std::string line = id == RuleSetId::Iaru ? "RULES=IARU\r\n" : "RULES=TESKALO\r\n";
        EXPECT_NE(h.ReadFile("APRIL.SET").find(line), std::string::npos) << line;
        EXPECT_EQ(ReadLogSettings(h.Disk, "APRIL").Settings, settings);
    }
    h.WriteFile("APRIL.SET", " rules = iaru \nRULES=ARRL\n");
    const LogSettingsLoad load = ReadLogSettings(h.Disk, "APRIL");
    EXPECT_EQ(load.Settings.Rules, RuleSetId::Iaru);
    EXPECT_EQ(load.Messages,
              std::vector<std::string>{"APRIL.SET line 2 skipped: RULES names no rule set"});
}

}  // namespace
}  // namespace teskalo
