/*
 * Plays a sine from a thread of its own. Run reads the wished frequency once a period, lets
 * ToneGenerator fill the buffer and hands it to ALSA. The tone generator lives in that thread
 * alone; only the two atomics are shared with the callers.
 */
#include "platform/alsa_speaker.h"

#include <alsa/asoundlib.h>

#include <array>
#include <cmath>
#include <numbers>

namespace teskalo {
namespace {

constexpr int kPeriodFrames = ToneGenerator::kRate / 400;  // 2.5 ms
constexpr unsigned kLatencyMicros = 10000;
constexpr double kAmplitude = 0.3 * 32767.0;

snd_pcm_t* Pcm(void* p) {
    return static_cast<snd_pcm_t*>(p);
}

// ALSA reports a missing card on stderr, which would land on the terminal:
// no sound device is not an error here.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void ToneGenerator::Fill(int16_t* out, int frames, uint16_t hz) {
    bool on = hz > kLowestToneHz;
    if (on) frequency_ = hz;
    for (int i = 0; i < frames; ++i) {
        // One step a sample, up or down from where the edge stands, so a key released early fades
        // from the gain it had reached: edge_ 120 of 240 gives 0.5.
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
    // Started last, because Run uses pcm_ without a null test.
    thread_ = std::thread(&AlsaSpeaker::Run, this);
}

AlsaSpeaker::~AlsaSpeaker() {
    stop_.store(true);
    // Joined before the handle is closed, since Run writes to it; without a device no thread was
    // started.
    if (thread_.joinable()) thread_.join();
    if (pcm_) {
        snd_pcm_drop(Pcm(pcm_));
        snd_pcm_close(Pcm(pcm_));
    }
}

// Writes period after period; the device's buffer paces the loop.
void AlsaSpeaker::Run() {
    ToneGenerator tone;
    std::array<int16_t, kPeriodFrames> buffer{};
    while (!stop_.load(std::memory_order_relaxed)) {
        tone.Fill(buffer.data(), kPeriodFrames, wishedHz_.load(std::memory_order_relaxed));
        snd_pcm_sframes_t n = snd_pcm_writei(Pcm(pcm_), buffer.data(), kPeriodFrames);
        // Recovery covers an underrun or a suspend, and the loop goes on with the next period; any
        // other error ends the thread.
        if (n < 0 && snd_pcm_recover(Pcm(pcm_), static_cast<int>(n), 1) < 0) return;
    }
}

}  // namespace teskalo
