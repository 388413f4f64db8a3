#include "platform/alsa_speaker.h"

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

TEST(AlsaSpeaker, MissingDeviceIsSilenceNotAnError) {
    AlsaSpeaker speaker("no-such-teskalo-device");
    EXPECT_FALSE(speaker.HasDevice());
    speaker.ToneOn(500);
    speaker.ToneOff();
}

}  // namespace
}  // namespace teskalo
