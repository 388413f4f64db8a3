#pragma once
// The sidetone on the sound card through ALSA. The tick only stores the wished
// frequency in an atomic; an audio thread of the speaker's own plays a sine
// with raised-cosine edges of about 5 ms (no clicks), in periods of 2.5 ms so
// that the tone follows the key within about 10 ms. Half a second after the
// last tone the stream is stopped and the thread sleeps until the next one is
// wished. Without a usable sound device the speaker stays silent and nothing
// else happens: no thread, no stream.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/keyport/speaker.h"
#include "platform/ticks/wake_event.h"

namespace teskalo {

// The samples of the tone, apart from the device so that they can be tested.
class ToneGenerator {
  public:
    static constexpr int kRate = 48000;
    static constexpr int kEdgeFrames = kRate / 200;  // 5 ms
    // Fills `frames` mono samples for a tone wished at `hz` (0 = off).
    void Fill(int16_t* out, int frames, uint16_t hz);
    // True once a tone has faded out completely (and before the first).
    bool Silent() const { return edge_ == 0; }

  private:
    double phase_ = 0.0;
    double frequency_ = 0.0;  // kept while the tone fades out
    int edge_ = 0;            // 0 = silent .. kEdgeFrames = full
};

// Where the samples go: the ALSA stream, or a recorder in tests.
class PcmOutput {
  public:
    virtual ~PcmOutput() = default;
    // Makes a stopped stream ready to play again.
    virtual bool Start() = 0;
    // Queues mono frames; waits while the device's buffer is full.
    virtual bool Write(const int16_t* frames, int count) = 0;
    // Plays out what is queued, then stops.
    virtual void Stop() = 0;
};

// The audio thread's work, one period at a time. The stream runs from the
// first tone wished until kHoldPeriods of silence after the last has faded.
// A stream that starts again leads with `leadFrames` of silence, what a
// running stream holds queued, so the first element sounds as late and as
// long as every other.
class SidetonePlayer {
  public:
    static constexpr int kPeriodFrames = ToneGenerator::kRate / 400;  // 2.5 ms
    static constexpr int kHoldPeriods = 200;                          // 0.5 s

    SidetonePlayer(PcmOutput& out, int leadFrames) : out_(out), leadFrames_(leadFrames) {}
    // Plays one period for the wish and returns true; or, the hold over,
    // stops the stream (once) and returns false: nothing to play.
    bool Turn(uint16_t wishedHz);
    bool Streaming() const { return running_; }
    bool Failed() const { return failed_; }

  private:
    bool Resume();

    PcmOutput& out_;
    int leadFrames_;
    ToneGenerator tone_;
    bool running_ = false;
    bool failed_ = false;
    int silentPeriods_ = kHoldPeriods + 1;  // starts stopped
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
    // From the tick: never blocks; wakes the audio thread only when it sleeps.
    void StartTone(uint16_t hz) override;
    void StopTone() override { wishedHz_.store(0); }

  private:
    void Run();
    void SleepUntilWished();

    void* pcm_ = nullptr;  // snd_pcm_t, kept out of the header
    std::atomic<uint16_t> wishedHz_{0};
    std::atomic<bool> sleeping_{false};
    std::atomic<bool> stop_{false};
    WakeEvent wake_;
    std::thread thread_;
};

}  // namespace teskalo
