#include "platform/keyport/voice_player.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <utility>

#include "platform/ticks/monotonic_clock.h"

namespace teskalo {
namespace {

constexpr unsigned kLatencyMicros = 50000;

int64_t NowNanos() {
    return SystemMonotonicClock::Instance().NowNanos();
}

void SleepUntil(int64_t nanos) {
    timespec ts{static_cast<time_t>(nanos / 1000000000), static_cast<long>(nanos % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

// ALSA's own complaints would land on the terminal.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// The playback device set up for mono 16-bit samples at `rate`; null and the
// reason in `error` when it cannot be.
snd_pcm_t* OpenDevice(const std::string& device, int rate, std::string& error) {
    snd_lib_error_set_handler(QuietAlsa);
    snd_pcm_t* pcm = nullptr;
    int rc = snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
    if (rc >= 0)
        rc = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                static_cast<unsigned>(rate), 1, kLatencyMicros);
    if (rc >= 0) return pcm;
    if (pcm) snd_pcm_close(pcm);
    error = "Voice: " + device + ": " + snd_strerror(rc);
    return nullptr;
}

}  // namespace

NullVoicePlayer& NullVoicePlayer::Instance() {
    static NullVoicePlayer player;
    return player;
}

AlsaVoicePlayer::AlsaVoicePlayer(std::string device) : device_(std::move(device)) {
    thread_ = std::thread(&AlsaVoicePlayer::Run, this);
}

AlsaVoicePlayer::~AlsaVoicePlayer() {
    quit_.store(true);
    wanted_.store(false);
    request_.fetch_add(1);
    wake_.Signal();
    if (thread_.joinable()) thread_.join();
}

// The device is tried here, before anything is keyed: one that cannot play
// the clip is told at once instead of leaving a keyed transmitter silent.
std::string AlsaVoicePlayer::Load(std::shared_ptr<const VoiceClip> clip) {
    std::string error;
    snd_pcm_t* pcm = OpenDevice(device_, clip ? clip->Rate : 8000, error);
    if (!pcm) return error;
    snd_pcm_close(pcm);
    std::lock_guard<std::mutex> lock(mutex_);
    clip_ = std::move(clip);
    return {};
}

void AlsaVoicePlayer::Play() {
    wanted_.store(true);
    request_.fetch_add(1);
    wake_.Signal();
}

void AlsaVoicePlayer::Stop() {
    wanted_.store(false);
    request_.fetch_add(1);
    wake_.Signal();
}

bool AlsaVoicePlayer::Playing() const {
    return wanted_.load() && finished_.load() != request_.load();
}

// Each request is served once: a play is played to its end or until a newer
// request supersedes it; a stop only ends the play before it.
void AlsaVoicePlayer::Run() {
    uint32_t served = 0;
    while (!quit_.load()) {
        const uint32_t request = request_.load();
        if (request == served) {
            // Every request signals the wake event after it is counted, and the
            // count is read again after each wake: nothing is missed by waiting
            // without a timeout, and an idle player never wakes the machine.
            pollfd fd{wake_.Fd(), POLLIN, 0};
            poll(&fd, 1, wake_.Fd() >= 0 ? -1 : 5);
            wake_.Clear();
            continue;
        }
        served = request;
        if (!wanted_.load()) continue;
        std::shared_ptr<const VoiceClip> clip;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            clip = clip_;
        }
        if (clip && !clip->Samples.empty()) PlayClip(*clip, request);
        finished_.store(request);
    }
}

bool AlsaVoicePlayer::PlayClip(const VoiceClip& clip, uint32_t request) {
    std::string error;
    snd_pcm_t* pcm = OpenDevice(device_, clip.Rate, error);
    if (!pcm) return false;
    const size_t total = clip.Samples.size();
    const auto chunk = static_cast<size_t>(clip.Rate * kChunkMillis / 1000);
    const int64_t start = NowNanos();
    const auto dueNanos = [&](size_t frame) {
        return start + static_cast<int64_t>(static_cast<double>(frame) * 1e9 / clip.Rate);
    };
    bool ok = true;
    for (size_t at = 0; at < total && ok && !Superseded(request); at += chunk) {
        // No further ahead of the sound than kAheadMillis: a stop loses little.
        SleepUntil(dueNanos(at) - int64_t{kAheadMillis} * 1000000);
        if (Superseded(request)) break;
        const size_t n = std::min(chunk, total - at);
        snd_pcm_sframes_t w = snd_pcm_writei(pcm, clip.Samples.data() + at, n);
        if (w < 0) w = snd_pcm_recover(pcm, static_cast<int>(w), 1);
        ok = w >= 0;
    }
    if (Superseded(request) || !ok) {
        snd_pcm_drop(pcm);
    } else {
        snd_pcm_drain(pcm);
        // A device that takes samples faster than it plays them has played
        // the last one only now, as the clock goes.
        const int64_t end = dueNanos(total);
        while (!Superseded(request) && NowNanos() < end)
            SleepUntil(std::min(end, NowNanos() + 5000000));
    }
    snd_pcm_close(pcm);
    return ok;
}

}  // namespace teskalo
