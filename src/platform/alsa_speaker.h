#pragma once
// The sidetone on the sound card through ALSA. The tick only stores the wished
// frequency in an atomic; an audio thread of the speaker's own plays a sine
// with raised-cosine edges of about 5 ms (no clicks), in periods of 2.5 ms so
// that the tone follows the key within about 10 ms. Without a usable sound
// device the speaker stays silent and nothing else happens.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/speaker.h"

namespace teskalo {

// The samples of the tone, apart from the device so that they can be tested.
class ToneGenerator {
  public:
    static constexpr int kRate = 48000;
    static constexpr int kEdgeFrames = kRate / 200;  // 5 ms
    // Fills `frames` mono samples for a tone wished at `hz` (0 = off).
    void Fill(int16_t* out, int frames, uint16_t hz);

  private:
    double phase_ = 0.0;
    double frequency_ = 0.0;  // kept while the tone fades out
    int edge_ = 0;            // 0 = silent .. kEdgeFrames = full
};

class AlsaSpeaker : public Speaker {
  public:
    // Opens the ALSA device (e.g. "default"); silent when that fails.
    explicit AlsaSpeaker(const std::string& device = "default");
    ~AlsaSpeaker() override;
    AlsaSpeaker(const AlsaSpeaker&) = delete;
    AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

    bool HasDevice() const override { return pcm_ != nullptr; }

  protected:
    void StartTone(uint16_t hz) override { wishedHz_.store(hz, std::memory_order_relaxed); }
    void StopTone() override { wishedHz_.store(0, std::memory_order_relaxed); }

  private:
    void Run();

    void* pcm_ = nullptr;  // snd_pcm_t, kept out of the header
    std::atomic<uint16_t> wishedHz_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace teskalo
