#include "platform/keyport/alsa_speaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace teskalo {
namespace {

// The largest step between neighbouring samples: a click shows as a jump.
int LargestStep(const std::vector<int16_t>& s) {
    int most = 0;
    for (size_t i = 1; i < s.size(); ++i) most = std::max(most, std::abs(s[i] - s[i - 1]));
    return most;
}

TEST(ToneGenerator, TonesRiseAndFallOverFiveMillisecondsWithoutClicks) {
    ToneGenerator gen;
    constexpr int kEdge = ToneGenerator::kEdgeFrames;
    std::vector<int16_t> all, part(120);
    for (int i = 0; i < 10; ++i) {  // 25 ms on at 800 Hz, then 25 ms off
        gen.Fill(part.data(), 120, 800);
        all.insert(all.end(), part.begin(), part.end());
    }
    for (int i = 0; i < 10; ++i) {
        gen.Fill(part.data(), 120, 0);
        all.insert(all.end(), part.begin(), part.end());
    }
    auto peak = [&](size_t from, size_t to) {
        int p = 0;
        for (size_t i = from; i < to; ++i) p = std::max(p, std::abs(int{all[i]}));
        return p;
    };
    int full = peak(kEdge, 1200);
    EXPECT_GT(full, 9000);
    EXPECT_LT(peak(0, kEdge / 4), full / 4);            // still rising
    EXPECT_EQ(peak(1200 + kEdge, all.size()), 0);       // silent after the fall
    EXPECT_GT(peak(1200, 1200 + kEdge / 4), full / 2);  // falling, not cut
    // 800 Hz at 48 kHz moves at most 2*pi*800/48000 of the amplitude per sample.
    EXPECT_LE(LargestStep(all), static_cast<int>(full * 2 * 3.1416 * 800 / 48000) + 2);
}

TEST(ToneGenerator, LowFrequenciesGiveSilence) {
    ToneGenerator gen;
    std::vector<int16_t> s(480);
    gen.Fill(s.data(), 480, 18);
    for (int16_t v : s) ASSERT_EQ(v, 0);
}

// The stream as the player drives it: every frame written, and the starts
// and stops in between.
class RecordingPcm : public PcmOutput {
  public:
    std::vector<int16_t> Frames;
    int Starts = 0, Stops = 0;
    bool Running = false;

    bool Start() override {
        ++Starts;
        Running = true;
        return true;
    }
    bool Write(const int16_t* frames, int count) override {
        EXPECT_TRUE(Running) << "written to a stopped stream";
        Frames.insert(Frames.end(), frames, frames + count);
        return true;
    }
    void Stop() override {
        ++Stops;
        Running = false;
    }
};

constexpr int kPeriod = SidetonePlayer::kPeriodFrames;
constexpr int kLead = 3 * kPeriod;

// Turns until the player stops the stream; returns how many periods it played.
int PlayOut(SidetonePlayer& player) {
    int periods = 0;
    while (player.Turn(0)) ++periods;
    return periods;
}

size_t FirstSound(const std::vector<int16_t>& s, size_t from) {
    size_t i = from;
    while (i < s.size() && s[i] == 0) ++i;
    return i;
}

TEST(SidetonePlayer, TheStreamRunsOnlyFromTheFirstToneToHalfASecondAfterTheLast) {
    RecordingPcm pcm;
    SidetonePlayer player(pcm, kLead);
    EXPECT_FALSE(player.Turn(0));  // nothing wished: no stream, nothing written
    EXPECT_EQ(pcm.Starts, 0);
    EXPECT_TRUE(pcm.Frames.empty());

    for (int i = 0; i < 18; ++i) ASSERT_TRUE(player.Turn(700));  // a 45 ms element
    EXPECT_EQ(pcm.Starts, 1);
    // Led by what a running stream holds queued, the tone starts in the first
    // period after it: as late as every other element, no later.
    const size_t start = FirstSound(pcm.Frames, 0);
    EXPECT_GE(start, static_cast<size_t>(kLead));
    EXPECT_LT(start, static_cast<size_t>(kLead + 4));
    // A gap between elements keeps the stream running.
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(player.Turn(0));
    for (int i = 0; i < 18; ++i) ASSERT_TRUE(player.Turn(700));
    EXPECT_EQ(pcm.Stops, 0);

    // After the last tone: the fade, half a second of silence, then one stop.
    const int periods = PlayOut(player);
    EXPECT_EQ(periods, SidetonePlayer::kHoldPeriods + 2);  // the fade's 2 periods, then the hold
    EXPECT_EQ(pcm.Stops, 1);
    EXPECT_FALSE(player.Streaming());
    EXPECT_FALSE(player.Turn(0));
    EXPECT_EQ(pcm.Stops, 1);

    // The next tone starts the stream again, led in the same way, without a click.
    const size_t restart = pcm.Frames.size();
    for (int i = 0; i < 18; ++i) ASSERT_TRUE(player.Turn(700));
    PlayOut(player);
    EXPECT_EQ(pcm.Starts, 2);
    EXPECT_EQ(FirstSound(pcm.Frames, restart) - restart, start);
    const int full = 9830;  // 0.3 of full scale
    EXPECT_LE(LargestStep(pcm.Frames), static_cast<int>(full * 2 * 3.1416 * 700 / 48000) + 2);
    EXPECT_EQ(pcm.Frames.back(), 0);
}

TEST(AlsaSpeaker, MissingDeviceIsSilenceNotAnError) {
    AlsaSpeaker speaker("no-such-teskalo-device");
    EXPECT_FALSE(speaker.HasDevice());
    speaker.ToneOn(500);
    speaker.ToneOff();
}

}  // namespace
}  // namespace teskalo
