// The whole program headless with a real rig and rotator: hamlib's dummy rig
// and rotator behind rigctld and rotctld on loopback, started and stopped by
// the tests (libhamlib-utils; skipped where missing). The scripted keyboard
// waits in real time where the operator would wait, and hamlib's own clients
// move the rig and read the rotator from outside.

#include "app/station_links.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "app/main_header.h"
#include "app/serial_field.h"
#include "model/locator.h"
#include "support/hamlib_peer.h"
#include "support/running_station.h"

namespace teskalo {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

struct LinkedStation : test::RunningStation {
    LinkedStation() {
        Ctx.Links.Timing.Retry = 300ms;
        Ctx.Links.Timing.AnswerTimeoutMs = 300;
    }
    void UseRig(const test::HamlibPeer& rig) {
        Ctx.Links.RigSetting.Target = HamlibTarget{2, rig.Address()};
    }
    void UseRotator(const test::HamlibPeer& rotator) {
        Ctx.Links.RotatorSetting.Target = HamlibTarget{2, rotator.Address()};
    }

    // The rig's part of the header's title row, and the rotator's.
    std::string RigText() const { return Row(2, 37, 56); }
    std::string HeadingText() const { return Row(2, 6, 12); }
    std::string BottomLine() const { return Row(25, 3, 60); }
    // The log window's row of the entry row.
    std::string EntryRow() const { return Row(9 + Ctx.Log.CurrentRow, 2, 60); }
    bool LogOn(int band, int mode) const {
        return Ctx.Log.CurrentBand == band && Ctx.Log.CurrentMode == mode;
    }
    // Holds once the rig link has made `n` more readings than when first asked.
    std::function<bool()> RigReadings(int n) {
        return [this, n, first = std::optional<uint64_t>()]() mutable {
            const uint64_t now = Ctx.Links.Rig->Snapshot().Sequence;
            if (!first) first = now;
            return now >= *first + static_cast<uint64_t>(n);
        };
    }
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class RigInTheLog : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::OnPath("rigctld") || !test::OnPath("rigctl"))
            GTEST_SKIP() << "rigctld/rigctl not installed (libhamlib-utils)";
        rig.Start();
        s.UseRig(rig);
        // hamlib's dummy rig starts on 145 MHz FM, and the log takes that over at once.
        s.Keys.Until("the log on 144 MHz FM", [this] { return s.LogOn(2, 4); });
    }

    test::HamlibPeer rig{"rigctld", "rigctl"};
    LinkedStation s;
};

// The rig on another band with an empty row: the log follows within a second.
// With a call half typed nothing moves until the contact is completed. A
// contact carries the rig's frequency only while the rig is on its band: the
// one completed after the rig left for 144 MHz has none, and ADIF gives it
// the band's nominal frequency.
TEST_F(RigInTheLog, FollowsOnAnEmptyRowAndLogsTheFrequencyOfTheContactsBand) {
    s.Keys.Do([this] { rig.Client("F 432200000 M USB 0"); })
        .Until(
            "432 MHz SSB within a second", [this] { return s.LogOn(3, 1); }, 1s)
        .Do([this] {
            EXPECT_EQ(s.RigText(), "  432.2000 MHz SSB  ");
            EXPECT_TRUE(Contains(s.EntryRow(), "59  59  432M        SSB")) << s.EntryRow();
        })
        .Type("QA9")
        .Do([this] { rig.Client("F 144300000 M CW 0"); })
        .Until(
            "the header showing the rig elsewhere",
            [this] { return s.RigText() == "  144.3000 MHz CW  *"; }, 2s)
        .Until("more readings of the moved rig", s.RigReadings(3))
        .Do([this] {
            EXPECT_TRUE(s.LogOn(3, 1));
            EXPECT_TRUE(Contains(s.EntryRow(), "432M")) << s.EntryRow();
        })
        .Type("AB")
        .Enter()
        .Enter()
        .Enter()
        .Type("KP20LE")
        .Enter()
        .Do([this] {
            // At once: the rig said nothing new since the call was half typed.
            EXPECT_TRUE(s.LogOn(2, 2)) << "144 MHz CW as soon as the contact is in";
            EXPECT_EQ(s.RigText(), "  144.3000 MHz CW   ");
            EXPECT_TRUE(Contains(s.EntryRow(), "599 599 144M        CW ")) << s.EntryRow();
        });
    s.Contact("QB1XX", "JO60AA");
    s.Keys.Type("ADIF").Enter();
    EXPECT_EQ(s.Run(), -1);

    EXPECT_EQ(s.ReadFile("APRIL.QSX"), "file=144 nr=1 freq=144300000\r\n");
    const std::string adif = s.ReadFile("APRIL.ADI");
    const size_t first = adif.find("<call:5>QA9AB"), second = adif.find("<call:5>QB1XX");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(adif.find("<freq:", first), adif.find("<freq:7>00432.0", first));
    EXPECT_EQ(adif.find("<freq:", second), adif.find("<freq:5>144.3 ", second));
}

// Alt-1 ... Alt-0 are the operator's choice: the log stays there, and the rig
// is not moved, until the rig itself moves; then it follows, also from a
// report field of the empty row.
TEST_F(RigInTheLog, TheOperatorsBandKeyStandsUntilTheRigMoves) {
    s.Keys
        .Ext(key::kAlt1 + 2)  // Alt-3: 432 MHz
        .Until("more readings", s.RigReadings(3))
        .Do([this] {
            EXPECT_TRUE(s.LogOn(3, 4));
            EXPECT_EQ(s.RigText(), "  145.0000 MHz FM  *");
            EXPECT_EQ(rig.Client("f"), "145000000\n");
        })
        .Do([this] { rig.Client("M USB 0"); })
        .Until(
            "the rig's new mode followed", [this] { return s.LogOn(3, 1); }, 1s)
        // From a report field of the empty row too, the cursor staying there.
        .Enter()
        .Do([this] { rig.Client("F 50150000"); })
        .Until(
            "the band followed from the report field", [this] { return s.LogOn(1, 1); }, 1s)
        .Do([this] { rig.Client("M CW 0"); })
        .Until(
            "the mode followed from the report field", [this] { return s.LogOn(1, 2); }, 1s)
        .Until("the report of the new mode",
               [this] { return Contains(s.EntryRow(), "599 599 50 M"); })
        .Type("57")  // into RS, where the cursor stayed
        .Do([this] {
            EXPECT_TRUE(Contains(s.EntryRow(), "579 599 50 M")) << s.EntryRow();
            EXPECT_TRUE(s.Ctx.Log.Current().Call.Empty());
        });
    EXPECT_EQ(s.Run(), -1);
}

// The rig's mode on the log's band is taken whatever key came before: Alt-3
// brings the 432 log back as SSB while the rig is on 144 MHz CW; the rig
// tuned to 432.1 CW makes it CW, and the next contact is logged CW 599.
TEST_F(RigInTheLog, TheRigsModeIsTakenOnTheLogsBand) {
    s.Keys.Do([this] { rig.Client("F 432200000 M USB 0"); })
        .Until(
            "432 SSB", [this] { return s.LogOn(3, 1); }, 1s)
        .Do([this] { rig.Client("F 144300000 M CW 0"); })
        .Until(
            "144 CW", [this] { return s.LogOn(2, 2); }, 1s)
        .Ext(key::kAlt1 + 2)  // Alt-3: the 432 log
        .Ext(key::kAltF1)     // SSB, the operator's choice
        .Until("more readings", s.RigReadings(3))
        .Do([this] {
            EXPECT_TRUE(s.LogOn(3, 1)) << s.Ctx.Log.CurrentBand << s.Ctx.Log.CurrentMode;
        })
        .Do([this] { rig.Client("F 432100000"); })
        .Until(
            "432 CW", [this] { return s.LogOn(3, 2); }, 1s);
    s.Contact("QA9AB", "KP20LE");
    EXPECT_EQ(s.Run(), -1);
    const std::string log = s.ReadFile("APRIL.432");
    ASSERT_EQ(log.size(), 56u);
    EXPECT_EQ(log.substr(18, 5), "QA9AB");
    EXPECT_EQ(s.ReadFile("APRIL.QSX"), "file=432 nr=1 freq=432100000\r\n");
}

// A rig that stops answering gives the contact no frequency, not its last reading.
TEST_F(RigInTheLog, ALostRigGivesNoFrequency) {
    s.Keys.Do([this] { rig.Client("F 144250000"); })
        .Until("the reading", [this] { return s.RigText() == "  144.2500 MHz FM   "; })
        .Do([this] { rig.Kill(); })
        .Until(
            "the rig lost", [this] { return !s.Ctx.Links.Rig->Snapshot().Connected; }, 2s);
    s.Contact("QA9AB", "KP20LE");
    EXPECT_EQ(s.Run(), -1);
    EXPECT_EQ(s.ReadFile("APRIL.144").size(), 56u);
    EXPECT_FALSE(s.FileExists("APRIL.QSX"));
}

// With XVTR10368=10224 and the log on 10 GHz, the rig on 144.100 is
// 10368.100 MHz: the log stays on 10 GHz, the header shows the RF with the
// transverter's mark, and NAME.QSX and ADIF record the RF. The rig tuned to
// 432 MHz, outside the transverter's IF, is followed as before.
TEST_F(RigInTheLog, ATransvertersIfIsTheBandsFrequency) {
    s.Keys
        .Ext(key::kAlt1 + 7)  // Alt-8: 10 GHz
        .Type("XVTR")
        .Enter()
        .Type("10224")
        .Enter()
        .Do([this] { rig.Client("F 144100000 M USB 0"); })
        .Until(
            "the RF in the header", [this] { return s.Row(2, 36, 56) == "X10368.1000 MHz SSB  "; },
            2s)
        .Until("more readings", s.RigReadings(3))
        .Do([this] { EXPECT_TRUE(s.LogOn(8, 1)) << s.Ctx.Log.CurrentBand; });
    s.Contact("QA9AB", "KP20LE");
    s.Keys.Type("ADIF").Enter();
    s.Keys.Do([this] { rig.Client("F 432100000"); })
        .Until(
            "432 MHz outside the IF followed", [this] { return s.LogOn(3, 1); }, 1s)
        .Do([this] { EXPECT_EQ(s.Row(2, 36, 56), "   432.1000 MHz SSB  "); });
    EXPECT_EQ(s.Run(), -1);
    EXPECT_EQ(s.ReadFile("APRIL.QSX"), "file=~MI nr=1 freq=10368100000\r\n");
    const std::string adif = s.ReadFile("APRIL.ADI");
    EXPECT_NE(adif.find("<freq:7>10368.1"), std::string::npos) << adif;
}

// A daemon that goes away: one message, the log goes on without it, and the
// rig is found again when the daemon is back.
TEST_F(RigInTheLog, ALostRigIsToldOnceAndFoundAgain) {
    auto clearBottomLine = [this] {
        for (int col = 3; col <= 60; ++col) s.Screen.SetChar(col - 1, 24, ' ');
    };
    std::optional<SteadyClock::time_point> lost;
    s.Keys.Do([this] { rig.Kill(); })
        .Until(
            "the failure told", [this] { return Contains(s.BottomLine(), "RIG not answering"); },
            2s)
        .Do([&] {
            EXPECT_EQ(s.RigText(), "  ----.---- MHz     ");
            clearBottomLine();
            lost = SteadyClock::now();
        })
        .Type("QA9")
        // With a retry every 300 ms, several retries fail in this time.
        .Until(
            "a few retries", [&] { return SteadyClock::now() > *lost + 1500ms; }, 3s)
        .Do([this] { EXPECT_EQ(s.BottomLine(), std::string(58, ' ')); })
        .Do([this] { rig.Start(); })
        .Until(
            "the rig found again", [this] { return Contains(s.BottomLine(), "RIG found again"); },
            3s)
        .Type("AB")
        .Enter()
        .Enter()
        .Enter()
        .Type("KP20LE")
        .Enter();
    EXPECT_EQ(s.Run(), -1);
    ASSERT_EQ(s.ReadFile("APRIL.144").size(), 56u);
    EXPECT_EQ(s.ReadFile("APRIL.144").substr(18, 5), "QA9AB");
}

// Alt-R turns the antenna to the contact's locator: the dummy rotator ends
// within a degree of the program's own azimuth; Esc stops a turn.
TEST(AntennaTurn, AltRTurnsToTheContactAndEscStops) {
    if (!test::OnPath("rotctld") || !test::OnPath("rotctl"))
        GTEST_SKIP() << "rotctld/rotctl not installed (libhamlib-utils)";
    test::HamlibPeer rotator{"rotctld", "rotctl"};
    rotator.Start();
    auto heading = [&rotator] { return std::stod(rotator.Client("p")); };
    const double azimuth =
        QrbAndAzimuth(LocatorToPosition("JO59JW"), LocatorToPosition("KP20LE")).AzimuthDeg;
    LinkedStation s;
    s.UseRotator(rotator);
    auto turn = [&s] { return s.Ctx.Links.Rotator->Snapshot(); };
    double stoppedAt = 0;
    s.Keys.Until("the rotator connected", [&] { return s.HeadingText() == " AZ 000"; })
        .Ext(key::kAltR)  // on the empty entry row: no locator
        .Until(
            "the refusal told", [&] { return Contains(s.BottomLine(), "no valid locator"); }, 1s)
        .Do([&] { EXPECT_FALSE(turn().Moving); });
    s.Contact("QA9AB", "KP20LE");
    s.Keys
        .Ext(key::kUp)  // the cursor on the contact
        .Ext(key::kAltR)
        .Until(
            "turning, shown in the header",
            [&] { return turn().Moving && turn().Azimuth > 5 && s.HeadingText()[3] == '\x1A'; }, 3s)
        .Esc()
        .Until(
            "stopped", [&] { return !turn().Moving; }, 2s)
        .Do([&] {
            stoppedAt = heading();
            std::this_thread::sleep_for(600ms);  // the dummy turns about 6 degrees a second
            EXPECT_NEAR(heading(), stoppedAt, 0.5);
            EXPECT_LT(stoppedAt, azimuth - 10);
        })
        .Ext(key::kAltR)
        .Until(
            "turning again", [&] { return turn().Moving; }, 2s)
        .Until(
            "arrived, the header showing the antenna standing",
            [&] { return !turn().Moving && s.HeadingText().substr(0, 4) == " AZ "; }, 25s)
        .Do([&] {
            EXPECT_NEAR(heading(), azimuth, 1.0);
            EXPECT_NEAR(std::stoi(s.HeadingText().substr(4, 3)), azimuth, 1.5);
        });
    EXPECT_EQ(s.Run(), -1);
}

// Messages that arrive together (a rig and a rotator on one dead host) are
// shown one after the other, each for three seconds, so none hides another.
TEST(StationLinkMessages, EachStaysReadableBeforeTheNext) {
    struct StepClock : MonotonicClock {
        int64_t Now = 1'000'000'000;
        int64_t NowNanos() override { return Now; }
    } clock;
    test::Harness h;
    h.Ctx.Links.MessageClock = &clock;
    h.Ctx.Links.Messages = {"RIG cannot be opened", "ROTATOR cannot be opened"};
    auto bottom = [&h] { return h.Row(25, 3, 60); };

    ServeStationLinks(h.Ctx);
    EXPECT_TRUE(Contains(bottom(), "RIG cannot be opened"));
    clock.Now += 2'900'000'000;
    EXPECT_FALSE(StationLinksHaveNews(h.Ctx));
    ServeStationLinks(h.Ctx);  // a rig reading meanwhile: the message stays
    EXPECT_TRUE(Contains(bottom(), "RIG cannot be opened"));
    clock.Now += 100'000'000;
    EXPECT_TRUE(StationLinksHaveNews(h.Ctx));
    ServeStationLinks(h.Ctx);
    EXPECT_TRUE(Contains(bottom(), "ROTATOR cannot be opened"));
    EXPECT_TRUE(h.Ctx.Links.Messages.empty());
    EXPECT_FALSE(StationLinksHaveNews(h.Ctx));
}

// With a rig the title row's right side is the rig's; the received-number
// field's mark then stands in the title box's lower edge, and goes with it.
TEST(StationLinkHeader, TheSerialMarkMakesRoomForTheRig) {
    test::Harness h;
    h.Ctx.Settings.SerialOn = true;
    DrawMainHeader(h.Ctx, "COM1");
    EXPECT_EQ(h.Row(2, 43, 54), "SERIAL :  ON");

    test::Harness rig;
    rig.Ctx.Links.RigSetting.Target = HamlibTarget{2, "127.0.0.1:4532"};
    rig.Ctx.Settings.SerialOn = true;
    DrawMainHeader(rig.Ctx, "COM1");
    EXPECT_EQ(rig.Row(2, 35, 56), std::string(22, ' ')) << "room for the rig";
    EXPECT_EQ(rig.Row(3, 45, 55), " SERIAL ON ");
    const std::string edge = rig.Row(3, 44, 56);
    rig.Ctx.Settings.SerialOn = false;
    ShowSerialState(rig.Ctx);
    EXPECT_EQ(rig.Row(3, 45, 55), std::string(11, '\xCD'));
    EXPECT_EQ(rig.Row(3, 44, 44), edge.substr(0, 1));
}

}  // namespace
}  // namespace teskalo
