/*
 * Captures mono 16-bit sound through ALSA into memory on a background thread. Start opens the
 * device and hands the handle to Run, which closes it when the take ends. Run appends samples
 * under the mutex and publishes the peak through an atomic. Finish and Cancel stop and join that
 * thread before they take the samples or drop them.
 */
#include "platform/keyport/voice_recorder.h"

#include <alsa/asoundlib.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/ticks/monotonic_clock.h"

namespace teskalo {
namespace {

constexpr unsigned kLatencyMicros = 50000;

int64_t NowNanos() {
    return SystemMonotonicClock::Instance().NowNanos();
}

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

NullVoiceRecorder& NullVoiceRecorder::Instance() {
    static NullVoiceRecorder recorder;
    return recorder;
}

std::string AlsaVoiceRecorder::Start() {
    // Ends any earlier take first: assigning to a std::thread that is still joinable terminates
    // the program.
    Cancel();
    snd_lib_error_set_handler(QuietAlsa);
    snd_pcm_t* pcm = nullptr;
    int rc = snd_pcm_open(&pcm, device_.c_str(), SND_PCM_STREAM_CAPTURE, 0);
    if (rc >= 0)
        rc = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                                kLatencyMicros);
    if (rc < 0) {
        if (pcm) snd_pcm_close(pcm);
        return device_ + ": " + snd_strerror(rc);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        samples_.clear();
        samples_.reserve(size_t{kRate} * 10);
    }
    level_.store(0);
    // Join, through Cancel, left this true; it must be reset before the thread starts, or Run
    // would leave its loop at once.
    stop_.store(false);
    thread_ = std::thread(&AlsaVoiceRecorder::Run, this, pcm);
    return {};
}

// Read as the clock goes: a device that hands samples out faster than the
// microphone makes them (a capture file in the tests) is read at the real rate.
void AlsaVoiceRecorder::Run(void* handle) {
    auto* pcm = static_cast<snd_pcm_t*>(handle);
    std::array<int16_t, kChunkFrames> chunk{};
    const int64_t start = NowNanos();
    size_t frames = 0;
    while (!stop_.load()) {
        // After 480 frames at 48000 per second the next read is due 10 ms after the start.
        const int64_t due = start + static_cast<int64_t>(frames) * 1000000000 / kRate;
        timespec ts{static_cast<time_t>(due / 1000000000), static_cast<long>(due % 1000000000)};
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
        snd_pcm_sframes_t n = snd_pcm_readi(pcm, chunk.data(), kChunkFrames);
        if (n < 0) {
            if (snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0) break;
            continue;
        }
        int peak = 0;
        for (snd_pcm_sframes_t i = 0; i < n; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(chunk[static_cast<size_t>(i)])));
        // The sample -32768 has magnitude 32768, one above the promised range.
        level_.store(std::min(peak, 32767));
        frames += static_cast<size_t>(n);
        std::lock_guard<std::mutex> lock(mutex_);
        // With 100 frames of room left, a 480-frame chunk adds its first 100; at the limit nothing
        // is added, but the level still updates.
        const size_t room = kMaxFrames - std::min(kMaxFrames, samples_.size());
        samples_.insert(samples_.end(), chunk.begin(),
                        chunk.begin() + std::min<snd_pcm_sframes_t>(n, static_cast<long>(room)));
    }
    snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
}

void AlsaVoiceRecorder::Join() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
}

VoiceClip AlsaVoiceRecorder::Finish() {
    // Join before locking: Run takes the same mutex, so waiting for it with the lock held could
    // deadlock.
    Join();
    std::lock_guard<std::mutex> lock(mutex_);
    VoiceClip clip{kRate, std::move(samples_)};
    samples_.clear();
    return clip;
}

void AlsaVoiceRecorder::Cancel() {
    Join();
    std::lock_guard<std::mutex> lock(mutex_);
    samples_.clear();
}

}  // namespace teskalo
