// The voice keyer's sound without a sound card: ALSA pointed by the test's
// own configuration at a `file` plugin on the `null` device, so what is
// played lands in a file and what is recorded comes from one.

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/keyport/voice_clip.h"
#include "platform/keyport/voice_player.h"
#include "platform/keyport/voice_recorder.h"
#include "support/harness.h"

namespace teskalo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<int16_t> AsSamples(const std::string& bytes) {
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
}

// A saw with a step that is not a divisor of 65536, so no stretch repeats soon.
std::vector<int16_t> Saw(size_t n) {
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<int16_t>((i * 257) % 60000 - 30000);
    return s;
}

// The default device of this process is a file plugin: playback into out.raw, capture from in.raw.
class AlsaFiles : public ::testing::Test {
  protected:
    AlsaFiles() {
        std::ofstream conf(Dir.Path() + "/asound.conf");
        conf << "pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \"" << Out()
             << "\"\n  infile \"" << In() << "\"\n  format \"raw\"\n}\n";
        conf.close();
        setenv("ALSA_CONFIG_PATH", (Dir.Path() + "/asound.conf").c_str(), 1);
        snd_config_update_free_global();
    }
    ~AlsaFiles() override {
        unsetenv("ALSA_CONFIG_PATH");
        snd_config_update_free_global();
    }
    std::string Out() const { return Dir.Path() + "/out.raw"; }
    std::string In() const { return Dir.Path() + "/in.raw"; }

    template <typename F>
    static bool WaitFor(F done, std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (!done() && Clock::now() < end) std::this_thread::sleep_for(2ms);
        return done();
    }

    test::TempDir Dir;
};

TEST(VoiceClipFile, WavRoundTripAndFilesThatAreNoSound) {
    const VoiceClip clip{8000, Saw(4000)};
    std::string error;
    const std::optional<VoiceClip> back = DecodeVoiceClip(EncodeWav(clip), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, clip);

    const std::string empty = EncodeWav(VoiceClip{8000, {}});
    for (const std::string& bytes : {std::string("RIFF and nothing"), std::string(), empty}) {
        error.clear();
        EXPECT_FALSE(DecodeVoiceClip(bytes, error));
        EXPECT_FALSE(error.empty());
    }
}

// A damaged or hostile file of 42 bytes whose header claims ten minutes of
// eight channels: refused, and the memory taken follows the sound actually in
// it (reading by the claim took 900 MB at once).
TEST(VoiceClipFile, AHeaderClaimingTenMinutesTakesNoMemoryForThem) {
    const std::string flac(
        "\x66\x4c\x61\x43\x80\x00\x00\x22\x10\x00\x10\x00\x00\x00\x00\x00\x00\x00"
        "\x0b\xb8\x0e\xf0\x01\xab\x3f\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x00\x00\x00\x00\x00",
        42);
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    std::string error;
    EXPECT_FALSE(DecodeVoiceClip(flac, error));
    EXPECT_EQ(error, "no sound in it");
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024) << "kB more at the peak";
}

TEST(VoiceClipFile, StereoIsMixedToOne) {
    // Left and right of a 16-bit stereo WAV written by libsndfile itself.
    struct Mem {
        std::string Bytes;
        sf_count_t Pos = 0;
    } mem;
    SF_VIRTUAL_IO io{
        [](void* u) { return static_cast<sf_count_t>(static_cast<Mem*>(u)->Bytes.size()); },
        [](sf_count_t o, int w, void* u) {
            auto* m = static_cast<Mem*>(u);
            m->Pos = (w == SEEK_SET ? 0 : w == SEEK_CUR ? m->Pos : sf_count_t(m->Bytes.size())) + o;
            return m->Pos;
        },
        [](void*, sf_count_t, void*) { return sf_count_t{0}; },
        [](const void* p, sf_count_t n, void* u) {
            auto* m = static_cast<Mem*>(u);
            if (m->Bytes.size() < size_t(m->Pos + n)) m->Bytes.resize(size_t(m->Pos + n));
            std::memcpy(m->Bytes.data() + m->Pos, p, size_t(n));
            m->Pos += n;
            return n;
        },
        [](void* u) { return static_cast<Mem*>(u)->Pos; }};
    SF_INFO info{0, 16000, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0, 0};
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &mem);
    ASSERT_TRUE(sf);
    const int16_t frames[] = {1000, 3000, -200, -400, 0, 32766};
    sf_writef_short(sf, frames, 3);
    sf_close(sf);
    std::string error;
    const std::optional<VoiceClip> clip = DecodeVoiceClip(mem.Bytes, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Rate, 16000);
    EXPECT_EQ(clip->Samples, (std::vector<int16_t>{2000, -300, 16383}));
}

TEST_F(AlsaFiles, APlayedMessageArrivesSampleForSampleAtTheSoundsPace) {
    AlsaVoicePlayer player;
    const VoiceClip clip{8000, Saw(2400)};  // 0.3 s
    ASSERT_EQ(player.Load(std::make_shared<const VoiceClip>(clip)), "");
    const auto start = Clock::now();
    player.Play();
    EXPECT_TRUE(player.Playing());
    ASSERT_TRUE(WaitFor([&] { return !player.Playing(); }, 3s));
    EXPECT_GE(Clock::now() - start, 300ms) << "done before the last sample was played";
    EXPECT_EQ(AsSamples(ReadBytes(Out())), clip.Samples);
}

TEST_F(AlsaFiles, AStopHalfWayCutsTheSoundOff) {
    AlsaVoicePlayer player;
    const VoiceClip clip{8000, Saw(16000)};  // 2 s
    player.Load(std::make_shared<const VoiceClip>(clip));
    player.Play();
    std::this_thread::sleep_for(500ms);
    player.Stop();
    EXPECT_FALSE(player.Playing());
    std::this_thread::sleep_for(300ms);
    const std::vector<int16_t> out = AsSamples(ReadBytes(Out()));
    // Half a second and what the player keeps ahead (40 ms) and one chunk, a little load.
    EXPECT_GE(out.size(), 8000u * 45 / 100);
    EXPECT_LE(out.size(), 8000u * 70 / 100);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), clip.Samples.begin()));
    // Played again, it starts from the first sample.
    player.Play();
    ASSERT_TRUE(WaitFor([&] { return !player.Playing(); }, 4s));
    EXPECT_EQ(AsSamples(ReadBytes(Out())), clip.Samples);
}

TEST_F(AlsaFiles, ARecordingEqualsTheCapturedSound) {
    const std::vector<int16_t> sound = Saw(AlsaVoiceRecorder::kRate * 2);
    std::ofstream(In(), std::ios::binary)
        .write(reinterpret_cast<const char*>(sound.data()),
               static_cast<std::streamsize>(sound.size() * 2));
    AlsaVoiceRecorder recorder;
    ASSERT_EQ(recorder.Start(), "");
    std::this_thread::sleep_for(600ms);
    EXPECT_GT(recorder.Level(), 20000);
    const VoiceClip take = recorder.Finish();
    EXPECT_EQ(take.Rate, AlsaVoiceRecorder::kRate);
    // Read at the sound's pace: about as long as the take lasted.
    EXPECT_GE(take.Samples.size(), size_t{AlsaVoiceRecorder::kRate} * 55 / 100);
    EXPECT_LE(take.Samples.size(), size_t{AlsaVoiceRecorder::kRate} * 90 / 100);
    EXPECT_TRUE(std::equal(take.Samples.begin(), take.Samples.end(), sound.begin()));
}

TEST_F(AlsaFiles, ADeviceThatCannotBeOpenedIsSaidBeforeAnythingIsKeyed) {
    AlsaVoicePlayer player("no_such_device");
    const std::string said =
        player.Load(std::make_shared<const VoiceClip>(VoiceClip{8000, Saw(800)}));
    EXPECT_NE(said.find("no_such_device"), std::string::npos) << said;
    AlsaVoiceRecorder recorder("no_such_device");
    EXPECT_NE(recorder.Start(), "");
}

}  // namespace
}  // namespace teskalo
