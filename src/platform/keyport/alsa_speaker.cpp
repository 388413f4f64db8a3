#include "platform/keyport/alsa_speaker.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <pthread.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace teskalo {
namespace {

constexpr unsigned kLatencyMicros = 10000;
constexpr double kAmplitude = 0.3 * 32767.0;

snd_pcm_t* Pcm(void* p) {
    return static_cast<snd_pcm_t*>(p);
}

// ALSA reports a missing card on stderr, which would land on the terminal:
// no sound device is not an error here.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

class AlsaOutput : public PcmOutput {
  public:
    explicit AlsaOutput(snd_pcm_t* pcm) : pcm_(pcm) {}
    bool Start() override {
        snd_pcm_state_t s = snd_pcm_state(pcm_);
        return s == SND_PCM_STATE_PREPARED || snd_pcm_prepare(pcm_) == 0;
    }
    bool Write(const int16_t* frames, int count) override {
        snd_pcm_sframes_t n = snd_pcm_writei(pcm_, frames, static_cast<snd_pcm_uframes_t>(count));
        return n >= 0 || snd_pcm_recover(pcm_, static_cast<int>(n), 1) == 0;
    }
    void Stop() override { snd_pcm_drain(pcm_); }

  private:
    snd_pcm_t* pcm_;
};

// What a running stream holds queued ahead of the period being written.
int LeadFrames(snd_pcm_t* pcm) {
    snd_pcm_uframes_t buffer = 0, period = 0;
    if (snd_pcm_get_params(pcm, &buffer, &period) < 0 || buffer <= period) return 0;
    return static_cast<int>(buffer -
                            std::max<snd_pcm_uframes_t>(period, SidetonePlayer::kPeriodFrames));
}

}  // namespace

void ToneGenerator::Fill(int16_t* out, int frames, uint16_t hz) {
    bool on = hz > kLowestToneHz;
    if (on) frequency_ = hz;
    for (int i = 0; i < frames; ++i) {
        if (on && edge_ < kEdgeFrames) ++edge_;
        if (!on && edge_ > 0) --edge_;
        double gain = 0.5 - 0.5 * std::cos(std::numbers::pi * edge_ / kEdgeFrames);
        out[i] = static_cast<int16_t>(std::lround(kAmplitude * gain * std::sin(phase_)));
        if (edge_ == 0) {
            phase_ = 0.0;  // every tone starts at a zero crossing
            continue;
        }
        phase_ += 2.0 * std::numbers::pi * frequency_ / kRate;
        if (phase_ > 2.0 * std::numbers::pi) phase_ -= 2.0 * std::numbers::pi;
    }
}

bool SidetonePlayer::Resume() {
    if (!out_.Start()) return false;
    std::array<int16_t, kPeriodFrames> silence{};
    for (int left = leadFrames_; left > 0; left -= kPeriodFrames)
        if (!out_.Write(silence.data(), std::min(left, kPeriodFrames))) return false;
    running_ = true;
    return true;
}

bool SidetonePlayer::Turn(uint16_t wishedHz) {
    if (failed_) return false;
    const bool sounding = wishedHz > kLowestToneHz || !tone_.Silent();
    silentPeriods_ = sounding ? 0 : std::min(silentPeriods_ + 1, kHoldPeriods + 1);
    if (silentPeriods_ > kHoldPeriods) {
        if (running_) out_.Stop();
        running_ = false;
        return false;
    }
    if (!running_ && !Resume()) {
        failed_ = true;
        return false;
    }
    std::array<int16_t, kPeriodFrames> buffer{};
    tone_.Fill(buffer.data(), kPeriodFrames, wishedHz);
    if (!out_.Write(buffer.data(), kPeriodFrames)) failed_ = true;
    return !failed_;
}

AlsaSpeaker::AlsaSpeaker(const std::string& device) {
    snd_lib_error_set_handler(QuietAlsa);
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) return;
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                           ToneGenerator::kRate, 1, kLatencyMicros) < 0) {
        snd_pcm_close(pcm);
        return;
    }
    pcm_ = pcm;
    thread_ = std::thread(&AlsaSpeaker::Run, this);
    pthread_setname_np(thread_.native_handle(), "sidetone");
}

AlsaSpeaker::~AlsaSpeaker() {
    stop_.store(true);
    wake_.Signal();
    if (thread_.joinable()) thread_.join();
    if (pcm_) {
        snd_pcm_drop(Pcm(pcm_));
        snd_pcm_close(Pcm(pcm_));
    }
}

void AlsaSpeaker::StartTone(uint16_t hz) {
    // Seen by a thread about to sleep (it looks at the wish after saying so),
    // or woken here: the order of the two stores and loads makes sure.
    if (wishedHz_.exchange(hz) == 0 && sleeping_.load()) wake_.Signal();
}

// Without the wake-up event (the system gave none) it looks every 5 ms.
void AlsaSpeaker::SleepUntilWished() {
    sleeping_.store(true);
    while (!stop_.load() && wishedHz_.load() == 0) {
        pollfd fd{wake_.Fd(), POLLIN, 0};
        poll(&fd, 1, wake_.Fd() >= 0 ? -1 : 5);
        wake_.Clear();
    }
    sleeping_.store(false);
}

// Writes period after period while a tone sounds; the device's buffer paces
// the loop.
void AlsaSpeaker::Run() {
    AlsaOutput out(Pcm(pcm_));
    SidetonePlayer player(out, LeadFrames(Pcm(pcm_)));
    while (!stop_.load(std::memory_order_relaxed)) {
        if (player.Turn(wishedHz_.load(std::memory_order_relaxed))) continue;
        if (player.Failed()) return;
        SleepUntilWished();
    }
}

}  // namespace teskalo
