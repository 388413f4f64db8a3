// The voice keyer as the operator drives it: the message keys speak the
// recordings in the phone modes, a key without one says so and keys nothing,
// the CQ loop speaks F1, REC records a key's message all or nothing, and the
// header shows VOICE instead of the speed.

#include "app/voice_keys.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "app/main_header.h"
#include "app/stop_threads.h"
#include "keyer/keyer_fixture.h"
#include "keyer/keyer_step.h"
#include "keyer/send_queue.h"
#include "keyer/voice_keyer.h"
#include "platform/keyport/voice_clip.h"

namespace teskalo::test {
namespace {

using namespace key;

constexpr int kSsb = 1, kCw = 2;

// Stands in for the sound input: Finish hands back whatever the test put in Heard, so the expected
// file content is known before the take starts, and Cancels counts the takes that were thrown
// away.
class FakeRecorder : public VoiceRecorder {
  public:
    std::vector<int16_t> Heard;
    // Set by Start and cleared by both Finish and Cancel; still false after a refused command, it
    // shows that no take was begun.
    bool Open = false;
    int Cancels = 0;
    std::string Start() override {
        Open = true;
        return {};
    }
    // 32767 is the largest int16_t, so the level meter in the header has a steady full-scale
    // reading to show.
    int Level() const override { return 32767; }
    VoiceClip Finish() override {
        Open = false;
        return {AlsaVoiceRecorder::kRate, Heard};
    }
    void Cancel() override {
        Open = false;
        ++Cancels;
    }
};

class VoiceKeys : public KeyerFixture {
  protected:
    // The VOICE folder must exist before SetUpVoiceKeyer runs: set up without it, the phone modes
    // send CW. Player and Recorder are members of the fixture, so the raw pointers stay valid for
    // the whole test body.
    VoiceKeys() {
        Ctx().Voice = &Player;
        Ctx().Recorder = &Recorder;
        Ctx().Station.FKeyMessages[0] = "CQ TEST";
        Ctx().Log.CurrentMode = kSsb;
        std::filesystem::create_directory(H.Dir.Path() + "/VOICE");
        SetUpVoiceKeyer(Ctx(), VoiceSettings{});
    }

    // Tests call this after the keyer is set up and still expect the key to speak, so a recording
    // need not exist at set-up.
    void Record(int n, const VoiceClip& clip) { H.WriteFile(VoiceFileName(n), EncodeWav(clip)); }
    // Reads RTS on COM1, the line that carries PTT under the default VoiceSettings used by this
    // fixture.
    bool PttUp() { return Regs.Bit(kCom1, kRtsBit); }
    // Runs the keyer on the test's own thread, with no clock: each tick is followed by one step of
    // the fake player, so the sound and the PTT timing move on together.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            KeyerTick(TickViewOf(Ctx()));
            Player.Advance();
        }
    }

    FakeVoicePlayer Player;
    FakeRecorder Recorder;
    const VoiceClip Hello{8000, {10, -20, 30, -40, 50}};
};

TEST_F(VoiceKeys, APhoneModeSpeaksTheRecordingAndCwSendsTheText) {
    Record(1, Hello);
    SendMessageKey(Ctx(), kF1);
    // The clip is already chosen here, before any tick; playing starts later, from the ticks, once
    // PTT has had its lead.
    ASSERT_TRUE(Player.Clip);
    EXPECT_EQ(*Player.Clip, Hello);
    EXPECT_TRUE(K().CwSendQueue.Empty());
    Ticks(20);
    EXPECT_TRUE(PttUp());
    EXPECT_EQ(Player.Plays, 1);
    StopKeyPressed(Ctx());

    Ctx().Log.CurrentMode = kCw;
    // The fake keeps the last clip it was given, so without this reset the check after the CW
    // message would still see Hello.
    Player.Clip.reset();
    SendMessageKey(Ctx(), kF1);
    EXPECT_FALSE(Player.Clip);
    EXPECT_NE(K().CwSendQueue.Str().find("CQ TEST"), std::string::npos);
}

TEST_F(VoiceKeys, WithoutTheVoiceFolderThePhoneModesSendCwAsBefore) {
    // filesystem::remove deletes a directory only when it is empty, which holds because this test
    // records nothing. The constructor has already run the set-up with the folder present, so it
    // is run again.
    std::filesystem::remove(H.Dir.Path() + "/VOICE");
    SetUpVoiceKeyer(Ctx(), VoiceSettings{});
    SendMessageKey(Ctx(), kF1);
    EXPECT_FALSE(Player.Clip);
    EXPECT_EQ(K().CwSendQueue.View().substr(0, 7), "CQ TEST");
}

TEST_F(VoiceKeys, AKeyThatCannotSpeakSaysWhyAndKeysNothing) {
    struct Case {
        const char* Name;
        std::string File;  // F3.WAV's bytes; empty: none
        bool ParallelPort;
        std::string DeviceRefusal;
        const char* Said;
    } cases[] = {
        {"no recording", "", false, "", "No recording VOICE/F3.WAV"},
        {"not a sound file", "hello", false, "", "VOICE/F3.WAV: "},
        {"no serial port for PTT", EncodeWav(Hello), true, "", "No serial key port for PTT"},
        {"sound device refuses", EncodeWav(Hello), false, "Voice: hw:9: busy", "Voice: hw:9: busy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears what the previous case left behind; removing a file that does not exist is no
        // error, so the first pass works too.
        std::filesystem::remove(H.Dir.Path() + "/VOICE/F3.WAV");
        if (!c.File.empty()) H.WriteFile("VOICE/F3.WAV", c.File);
        Ctx().Station.KeyPortRegister = c.ParallelPort ? kLpt1 : kCom1;
        Player.Refusal = c.DeviceRefusal;
        SelectPortByRegister(Ctx());
        // Counted after the port is selected, so that lines written by the selection are not
        // blamed on the message key.
        const int writes = Regs.Writes;
        SendMessageKey(Ctx(), static_cast<uint8_t>(kF1 + 2));
        // Five times the 20 ticks after which other tests find PTT up, so a line keyed late would
        // also be caught.
        Ticks(100);
        EXPECT_NE(H.Row(25).find(c.Said), std::string::npos) << H.Row(25);
        EXPECT_EQ(Regs.Writes, writes) << "a line moved";
        EXPECT_EQ(Player.Plays, 0);
        EXPECT_FALSE(VoiceBusy(K()));
    }
}

TEST_F(VoiceKeys, ALetterTypedStopsTheSpokenCqCallButNotAnotherMessage) {
    Record(1, Hello);
    Record(3, Hello);
    SendMessageKey(Ctx(), static_cast<uint8_t>(kF1 + 2));
    Ticks(20);
    // F3 and F1 play the same clip here, so the different answers of QueueIdleOrCqCall come from
    // the key that was pressed, not from the sound.
    EXPECT_FALSE(QueueIdleOrCqCall(Ctx()));
    SendMessageKey(Ctx(), kF1);
    Ticks(20);
    EXPECT_TRUE(QueueIdleOrCqCall(Ctx()));
    StopSending(Ctx());
    // Checked with no tick after StopSending: the line is dropped by the call itself and does not
    // wait for the tail.
    EXPECT_FALSE(PttUp());
    EXPECT_FALSE(VoiceBusy(K()));
}

TEST_F(VoiceKeys, CqcqInAPhoneModeLoopsTheF1RecordingAndNeedsOne) {
    CqCqCommand(Ctx(), "1");
    EXPECT_FALSE(K().CqLoopEnabled);
    EXPECT_NE(H.Row(25).find("No recording VOICE/F1.WAV"), std::string::npos);

    Record(1, Hello);
    CqCqCommand(Ctx(), "1");
    EXPECT_TRUE(K().CqLoopEnabled);
    EXPECT_TRUE(K().Voice.CqLoopSpoken);
    // 880 ticks are enough for the call, the pause and a second call, so at least two plays must
    // be counted.
    Ticks(11 * 80);
    EXPECT_GE(Player.Plays, 2);
    // F3 pauses the loop; F1 speaks again and the loop runs on.
    Record(3, VoiceClip{8000, {7}});
    // F3's single sample 7 differs from Hello, so the clip check below proves that F1 put its own
    // recording back.
    SendMessageKey(Ctx(), static_cast<uint8_t>(kF1 + 2));
    EXPECT_TRUE(K().CqLoopPaused);
    SendMessageKey(Ctx(), kF1);
    EXPECT_FALSE(K().CqLoopPaused);
    EXPECT_EQ(*Player.Clip, Hello);
    CqCqCommand(Ctx(), "");
    EXPECT_FALSE(K().CqLoopEnabled);
}

TEST_F(VoiceKeys, RecEnterWritesTheTakeEscAndAFailedWriteKeepTheOldOne) {
    DrawMainHeader(Ctx(), "COM1");
    Record(2, Hello);
    const std::string old = H.ReadFile("VOICE/F2.WAV");
    Recorder.Heard = {1, 2, 3, 4};
    // The level in the header while the take runs (the fake is at full scale).
    H.Keys.Until("the level", [&] { return H.Row(5, 34, 60).find("REC2 \xDB\xDB") == 13; }).Enter();
    ASSERT_TRUE(RecordCommand(Ctx(), "2"));
    std::string error;
    const std::optional<VoiceClip> taken = DecodeVoiceClip(H.ReadFile("VOICE/F2.WAV"), error);
    ASSERT_TRUE(taken) << error;
    EXPECT_EQ(taken->Samples, Recorder.Heard);
    EXPECT_EQ(H.Row(5, 34, 53), "SPEED     :  VOICE  ") << "the header is back";

    const std::string now = H.ReadFile("VOICE/F2.WAV");
    Recorder.Heard = {9, 9};
    // The x must neither end the take nor save it; the Esc after it cancels, which leaves the file
    // as it was.
    H.Keys.Type("x").Esc();
    RecordCommand(Ctx(), "2");
    EXPECT_EQ(Recorder.Cancels, 1);
    EXPECT_EQ(H.ReadFile("VOICE/F2.WAV"), now);

    // The take itself succeeds here and the write fails with a full disk, so {9, 9} must not reach
    // the file, not even in part.
    H.FileFaults.FailWritesTo("F2.WAV", ENOSPC);
    H.Keys.Enter();
    RecordCommand(Ctx(), "2");
    EXPECT_EQ(H.ReadFile("VOICE/F2.WAV"), now);
    EXPECT_NE(H.Row(25).find("Cannot write VOICE/F2.WAV"), std::string::npos) << H.Row(25);
    // Shows that the first take really replaced Hello; otherwise the unchanged-file checks above
    // would prove little.
    EXPECT_NE(old, now);
}

TEST_F(VoiceKeys, EveryWayOutReleasesPttAndStopsTheSound) {
    Record(1, Hello);
    SendMessageKey(Ctx(), kF1);
    Ticks(20);
    // Both must hold before the stop, or the checks after it would pass on a message that had
    // never started.
    ASSERT_TRUE(PttUp() && Player.Playing());
    StopThreads(Ctx());
    EXPECT_FALSE(PttUp());
    EXPECT_FALSE(Player.Playing());
    EXPECT_FALSE(VoiceBusy(K()));
}

TEST_F(VoiceKeys, RecTakesOnlyTheKeysOneToTen) {
    // 0 and 11 lie just outside the range, and 1A must not be read as 1 with the rest ignored.
    for (const char* argument : {"0", "11", "", "1A"}) EXPECT_FALSE(RecordCommand(Ctx(), argument));
    EXPECT_FALSE(Recorder.Open);
}

TEST_F(VoiceKeys, TheHeaderShowsVoiceInThePhoneModesAndTheSpeedInCw) {
    DrawMainHeader(Ctx(), "COM1");
    EXPECT_EQ(H.Row(5, 34, 53), "SPEED     :  VOICE  ");
    Ctx().Log.CurrentMode = kCw;
    // The mode is set directly in the log, so NoteVoiceMode has to be called before the header can
    // follow it.
    NoteVoiceMode(Ctx());
    EXPECT_EQ(H.Row(5, 34, 53), "SPEED     :  32 WPM ");
}

// DTR is also the CW key line, so PTT on DTR and CW cannot share it in a phone mode. In CW, or
// with PTT on RTS, CW stays on.
TEST_F(VoiceKeys, PttOnDtrTurnsCwOffInThePhoneModesOnly) {
    struct Case {
        PttLine Line;
        int Mode;
        bool CwOff;
    } cases[] = {
        {PttLine::Dtr, kSsb, true}, {PttLine::Dtr, kCw, false}, {PttLine::Rts, kSsb, false}};
    for (const Case& c : cases) {
        K().Voice.Line = c.Line;
        Ctx().Log.CurrentMode = c.Mode;
        NoteVoiceMode(Ctx());
        EXPECT_EQ(K().Voice.CwOff, c.CwOff) << static_cast<int>(c.Line) << " mode " << c.Mode;
    }
}

TEST(VoiceSettingsFromEnvironment, ValuesAndRefusals) {
    struct Case {
        const char *Ptt, *Lead, *Tail, *Rig;
        PttLine Line;
        int LeadMs, TailMs;
        bool Refused;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, PttLine::Rts, 50, 20, false},
        {"DTR", "120", "0", nullptr, PttLine::Dtr, 120, 0, false},
        {"CAT", nullptr, nullptr, "2:localhost:4532", PttLine::Cat, 50, 20, false},
        {"CAT", nullptr, nullptr, nullptr, PttLine::Rts, 50, 20, true},  // no rig
        {"RTS", "-5", nullptr, nullptr, PttLine::Rts, 50, 20, true},
        {"RTS", "50ms", nullptr, nullptr, PttLine::Rts, 50, 20, true},
        {"RTS", nullptr, "1001", nullptr, PttLine::Rts, 50, 20, true},
    };
    for (const Case& c : cases) {
        // The lambda has no captures, so it cannot use the loop variable c; a static local can be
        // named without capturing it, and is pointed at the current case on each pass.
        static const Case* now;
        now = &c;
        const VoiceSettingsResult r = ReadVoiceSettings([](const char* name) -> const char* {
            const std::string n = name;
            if (n == "TESKALO_PTT") return now->Ptt;
            if (n == "TESKALO_PTT_LEAD") return now->Lead;
            if (n == "TESKALO_PTT_TAIL") return now->Tail;
            if (n == "TESKALO_RIG") return now->Rig;
            return nullptr;
        });
        SCOPED_TRACE(c.Ptt ? c.Ptt : "none");
        EXPECT_EQ(!r.Error.empty(), c.Refused) << r.Error;
        // A refused case is checked for its error text alone; the Line, LeadMs and TailMs in its
        // row are not compared.
        if (c.Refused) continue;
        EXPECT_EQ(r.Settings.Line, c.Line);
        EXPECT_EQ(r.Settings.LeadMs, c.LeadMs);
        EXPECT_EQ(r.Settings.TailMs, c.TailMs);
    }
}

}  // namespace
}  // namespace teskalo::test
