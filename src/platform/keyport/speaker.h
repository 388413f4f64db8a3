#pragma once
// The sidetone speaker: a tone at a frequency, and off. The keyer calls both on
// every step of an element, from the tick: they must only note the wish.

#include <cstdint>

namespace teskalo {

// A tone of this frequency or lower is not played.
inline constexpr uint16_t kLowestToneHz = 18;

class Speaker {
  public:
    virtual ~Speaker() = default;
    // Tone on at `hz`; 18 Hz or less does nothing (0 is harmless).
    void ToneOn(uint16_t hz) {
        if (hz > kLowestToneHz) StartTone(hz);
    }
    void ToneOff() { StopTone(); }
    // False when no sound device plays the tone: the sidetone is silent.
    virtual bool HasDevice() const = 0;

  protected:
    virtual void StartTone(uint16_t hz) = 0;
    virtual void StopTone() = 0;
};

// Silence: no sound device.
class NullSpeaker : public Speaker {
  public:
    static NullSpeaker& Instance();
    bool HasDevice() const override { return false; }

  protected:
    void StartTone(uint16_t) override {}
    void StopTone() override {}
};

}  // namespace teskalo
