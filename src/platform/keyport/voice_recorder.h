#pragma once
// The operator's microphone for a new recording: ALSA capture on a thread of
// the recorder's own, kept in memory until the take is finished or thrown
// away. The main loop starts it, shows Level() while it runs and ends it; the
// tick has nothing to do with it.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "platform/keyport/voice_clip.h"

namespace teskalo {

class VoiceRecorder {
  public:
    virtual ~VoiceRecorder() = default;
    // Starts a take; the reason when the device cannot be opened.
    virtual std::string Start() = 0;
    // The loudest sample of the last 10 ms, 0 .. 32767.
    virtual int Level() const = 0;
    // Ends the take and returns what was recorded.
    virtual VoiceClip Finish() = 0;
    // Ends the take and throws it away.
    virtual void Cancel() = 0;
};

class NullVoiceRecorder : public VoiceRecorder {
  public:
    static NullVoiceRecorder& Instance();
    std::string Start() override { return "no sound device"; }
    int Level() const override { return 0; }
    VoiceClip Finish() override { return {}; }
    void Cancel() override {}
};

class AlsaVoiceRecorder : public VoiceRecorder {
  public:
    static constexpr int kRate = 48000;
    static constexpr int kChunkFrames = kRate / 100;  // 10 ms
    // Longest take: beyond it the recording stops growing.
    static constexpr size_t kMaxFrames = size_t{kRate} * 120;

    explicit AlsaVoiceRecorder(std::string device = "default") : device_(std::move(device)) {}
    ~AlsaVoiceRecorder() override { Cancel(); }
    AlsaVoiceRecorder(const AlsaVoiceRecorder&) = delete;
    AlsaVoiceRecorder& operator=(const AlsaVoiceRecorder&) = delete;

    std::string Start() override;
    int Level() const override { return level_.load(); }
    VoiceClip Finish() override;
    void Cancel() override;

  private:
    void Run(void* pcm);
    void Join();

    const std::string device_;
    std::mutex mutex_;  // guards samples_
    std::vector<int16_t> samples_;
    std::atomic<int> level_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace teskalo
