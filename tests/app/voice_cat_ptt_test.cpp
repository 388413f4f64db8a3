// PTT through the rig for the voice keyer, against hamlib's dummy rig behind a
// real rigctld on loopback: the tick only wishes, the rig link's thread keys
// the rig, the lead counts from the rig's confirmation, and the key port's
// lines never move.

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/station_links.h"
#include "app/stop_threads.h"
#include "app/voice_keys.h"
#include "keyer/keyer_fixture.h"
#include "keyer/keyer_step.h"
#include "keyer/send_queue.h"
#include "keyer/ticks.h"
#include "keyer/voice_keyer.h"
#include "platform/hamlib/rig_link.h"
#include "platform/keyport/voice_clip.h"
#include "platform/keyport/voice_player.h"
#include "support/hamlib_peer.h"

namespace teskalo::test {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr int kSsb = 1;

class VoiceCatPtt : public KeyerFixture {
  protected:
    void SetUp() override {
        if (!OnPath("rigctld") || !OnPath("rigctl"))
            GTEST_SKIP() << "rigctld/rigctl not installed (libhamlib-utils)";
        Ctx().Voice = &Player;
        Ctx().Log.CurrentMode = kSsb;
        std::filesystem::create_directory(H.Dir.Path() + "/VOICE");
        H.WriteFile(VoiceFileName(1), EncodeWav(VoiceClip{8000, {10, -20, 30, -40, 50}}));
        VoiceSettings cat;
        cat.Line = PttLine::Cat;
        SetUpVoiceKeyer(Ctx(), cat);
        Ctx().Links.Timing.Retry = 300ms;
        Ctx().Links.Timing.AnswerTimeoutMs = 300;
        Ctx().Links.RigSetting.Target = HamlibTarget{2, rig.Address()};
    }
    void TearDown() override { StopThreads(Ctx()); }

    void StartRig() {
        rig.Start();
        StartStationLinks(Ctx());
        ASSERT_TRUE(Ctx().Links.Rig);
        ASSERT_TRUE(WaitUntil([&] { return Ctx().Links.Rig->Snapshot().Connected; }, 5s));
    }
    // The dummy rig's PTT as another client reads it.
    std::string RigPtt() {
        std::string t = rig.Client("t");
        while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
        return t;
    }
    bool Confirmed() { return Ctx().CatPtt && Ctx().CatPtt->Confirmed.load(); }
    // One keyer tick as the tick thread gives it, at about its real pace so
    // that the link's thread runs beside it.
    void Tick() {
        {
            TickGuard guard(Ctx().TickMutex);
            KeyerTick(TickViewOf(Ctx()));
        }
        Player.Advance();
        std::this_thread::sleep_for(5ms);
    }
    // Ticks until `done`, at most `limit` of them; the ticks it took.
    int TickUntil(const std::function<bool()>& done, int limit) {
        for (int n = 0; n < limit; ++n) {
            if (done()) return n;
            Tick();
        }
        return -1;
    }

    // hamlib's dummy rig takes PTT commands only when told its PTT is CAT.
    HamlibPeer rig{"rigctld", "rigctl", {"-P", "RIG"}};
    FakeVoicePlayer Player;
};

// F1 in SSB: the rig keyed through CAT, the sound started a whole lead after
// the rig confirmed, PTT off at the rig after the tail; RTS and the key line
// (DTR) never written.
TEST_F(VoiceCatPtt, AMessageKeysTheRigAndReleasesItAfterTheTail) {
    StartRig();
    Player.Length = 100000;  // plays until told otherwise
    const int writes = Regs.Writes;
    EXPECT_EQ(RigPtt(), "0");
    SendMessageKey(Ctx(), key::kF1);
    ASSERT_GE(TickUntil([&] { return Confirmed(); }, 400), 0) << "the rig never confirmed PTT";
    const int lead = TickUntil([&] { return Player.Plays == 1; }, 400);
    EXPECT_EQ(lead, K().Voice.LeadTicks);
    EXPECT_EQ(RigPtt(), "1");

    Player.Left = 1;  // the last sample: played on the next tick, found done on the one after
    const int tail = TickUntil([&] { return !VoiceBusy(K()); }, 400);
    EXPECT_EQ(tail, K().Voice.TailTicks + 2);
    EXPECT_TRUE(WaitUntil([&] { return !Confirmed(); }, 1s));
    EXPECT_EQ(RigPtt(), "0");
    EXPECT_EQ(Regs.Writes, writes) << "a key port line moved";
}

// The real player, ALSA's default pointed by the test's own configuration at
// a file plugin on the null device: the rig keyed while the sound plays, off
// after it, and the whole recording in the played stream.
TEST_F(VoiceCatPtt, TheRigIsKeyedWhileTheSoundCardPlays) {
    const std::string played = H.Dir.Path() + "/played.raw";
    {
        std::ofstream conf(H.Dir.Path() + "/asound.conf");
        conf << "pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \"" << played
             << "\"\n  format \"raw\"\n}\n";
    }
    setenv("ALSA_CONFIG_PATH", (H.Dir.Path() + "/asound.conf").c_str(), 1);
    snd_config_update_free_global();
    const VoiceClip second{48000, std::vector<int16_t>(48000, 1000)};  // one second
    H.WriteFile(VoiceFileName(2), EncodeWav(second));
    {
        AlsaVoicePlayer alsa;
        Ctx().Voice = &alsa;
        StartRig();
        SendMessageKey(Ctx(), static_cast<uint8_t>(key::kF1 + 1));
        ASSERT_GE(TickUntil([&] { return alsa.Playing(); }, 800), 0) << H.Row(25);
        EXPECT_EQ(RigPtt(), "1");
        EXPECT_GE(TickUntil([&] { return !VoiceBusy(K()); }, 800), 0);
        EXPECT_TRUE(WaitUntil([&] { return !Confirmed(); }, 1s));
        EXPECT_EQ(RigPtt(), "0");
        StopThreads(Ctx());
        Ctx().Voice = &Player;
    }
    unsetenv("ALSA_CONFIG_PATH");
    snd_config_update_free_global();
    std::ifstream in(played, std::ios::binary | std::ios::ate);
    EXPECT_GE(static_cast<size_t>(in.tellg()), second.Samples.size() * sizeof(int16_t));
}

// Esc while the message plays: the rig is set off at once (the link is woken,
// it does not wait for its next reading), and so is every way out.
TEST_F(VoiceCatPtt, EscAndEveryWayOutSetTheRigOffAtOnce) {
    StartRig();
    Player.Length = 100000;
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "stop the threads" : "Esc");
        SendMessageKey(Ctx(), key::kF1);
        ASSERT_GE(TickUntil([&] { return Player.Playing(); }, 800), 0)
            << H.Row(25) << static_cast<int>(K().Voice.Phase);
        ASSERT_EQ(RigPtt(), "1");
        const auto start = SteadyClock::now();
        if (quit)
            StopThreads(Ctx());
        else
            StopKeyPressed(Ctx());
        EXPECT_FALSE(Player.Playing());
        ASSERT_TRUE(WaitUntil([&] { return !Confirmed(); }, 1s));
        EXPECT_LT(SteadyClock::now() - start, Ctx().Links.Timing.Poll);
        EXPECT_EQ(RigPtt(), "0");
    }
}

// A rig that is not there (or not answering): the message is refused, nothing
// plays and nothing is keyed.
TEST_F(VoiceCatPtt, ARigNotAnsweringRefusesTheMessage) {
    StartStationLinks(Ctx());  // the daemon never started: its port is free
    ASSERT_TRUE(Ctx().Links.Rig);
    const int writes = Regs.Writes;
    SendMessageKey(Ctx(), key::kF1);
    for (int i = 0; i < 50; ++i) Tick();
    EXPECT_NE(H.Row(25).find("RIG not answering: PTT through the rig unavailable"),
              std::string::npos)
        << H.Row(25);
    EXPECT_EQ(Player.Plays, 0);
    EXPECT_FALSE(VoiceBusy(K()));
    EXPECT_FALSE(Ctx().CatPtt->On.load());
    EXPECT_EQ(Regs.Writes, writes);
}

// The rig stops answering before it confirms: the message is dropped, no
// sound goes out without PTT.
TEST_F(VoiceCatPtt, NoSoundWithoutTheRigsConfirmation) {
    StartRig();
    rig.Pause();
    SendMessageKey(Ctx(), key::kF1);
    EXPECT_GE(TickUntil([&] { return !VoiceBusy(K()); }, 800), 0);
    EXPECT_EQ(Player.Plays, 0);
    EXPECT_FALSE(Ctx().CatPtt->On.load());
    rig.Resume();
}

// A rig without CAT PTT (the dummy rig by default): its readings go on, it
// says once that it cannot key, and a message is dropped unheard.
TEST(VoiceCatPttMissing, ARigWithoutCatPttIsToldAndKeysNothing) {
    if (!OnPath("rigctld")) GTEST_SKIP() << "rigctld not installed (libhamlib-utils)";
    HamlibPeer plain{"rigctld", "rigctl"};
    plain.Start();
    HamlibGate gate;
    RigLink link{{2, plain.Address()}, gate};
    link.UsePtt();
    link.Start();
    std::string told;
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (std::optional<std::string> m = link.TakeMessage()) told += *m + "|";
            return told.find("RIG cannot key PTT") != std::string::npos;
        },
        5s))
        << told;
    link.CatPtt().Set(true);
    const uint64_t seen = link.Snapshot().Sequence;
    EXPECT_TRUE(WaitUntil([&] { return link.Snapshot().Sequence >= seen + 2; }, 2s));
    EXPECT_TRUE(link.Snapshot().Connected);
    EXPECT_FALSE(link.CatPtt().Confirmed.load());
    EXPECT_FALSE(link.TakeMessage()) << "told once";
}

}  // namespace
}  // namespace teskalo::test
