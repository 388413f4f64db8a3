#pragma once
// The voice keyer's sound: a recorded message played on the sound card. The
// main loop loads the clip before the message starts (the only allocation);
// the tick only says "play" and "stop" and asks whether the sound is still
// going out, all three through atomics, so it never waits and never
// allocates. A thread of the player's own opens the device and writes the
// samples, paced by the monotonic clock no more than kAheadMillis ahead of
// the sound, so a stop cuts the sound off at once (what is queued is dropped)
// even on a device that takes samples faster than it plays them.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/keyport/voice_clip.h"
#include "platform/ticks/wake_event.h"

namespace teskalo {

class VoicePlayer {
  public:
    virtual ~VoicePlayer() = default;
    // Main loop: the clip that the next Play sends; replaces the one before.
    // Returns why the device cannot play it (then nothing may be keyed), or empty.
    virtual std::string Load(std::shared_ptr<const VoiceClip> clip) = 0;
    // From the tick: never block. Play starts the loaded clip from its first
    // sample; Stop drops what is queued at once.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    // True from Play until the last sample has been played (or Stop); a
    // device that fails half way ends it early, so PTT comes down.
    virtual bool Playing() const = 0;
};

// No sound device: a message ends as it starts.
class NullVoicePlayer : public VoicePlayer {
  public:
    static NullVoicePlayer& Instance();
    std::string Load(std::shared_ptr<const VoiceClip>) override { return "no sound device"; }
    void Play() override {}
    void Stop() override {}
    bool Playing() const override { return false; }
};

class AlsaVoicePlayer : public VoicePlayer {
  public:
    static constexpr int kAheadMillis = 40;
    static constexpr int kChunkMillis = 10;

    // `device`: the ALSA playback device ("default"), opened for each message.
    explicit AlsaVoicePlayer(std::string device = "default");
    ~AlsaVoicePlayer() override;
    AlsaVoicePlayer(const AlsaVoicePlayer&) = delete;
    AlsaVoicePlayer& operator=(const AlsaVoicePlayer&) = delete;

    std::string Load(std::shared_ptr<const VoiceClip> clip) override;
    void Play() override;
    void Stop() override;
    bool Playing() const override;

  private:
    void Run();
    // Plays `clip` for request `request`; false when the device failed.
    bool PlayClip(const VoiceClip& clip, uint32_t request);
    bool Superseded(uint32_t request) const { return request_.load() != request; }

    const std::string device_;
    std::mutex mutex_;  // guards clip_
    std::shared_ptr<const VoiceClip> clip_;
    // Play and Stop each start a new request; Playing while the wished one is
    // a play that the thread has not finished.
    std::atomic<uint32_t> request_{0};
    std::atomic<uint32_t> finished_{0};
    std::atomic<bool> wanted_{false};
    std::atomic<bool> quit_{false};
    WakeEvent wake_;
    std::thread thread_;
};

}  // namespace teskalo
