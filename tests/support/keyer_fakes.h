#pragma once
// Fakes of the keyer's hardware: port registers that remember every value and
// the devices opened behind them, and a speaker that records the tone.

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/context.h"

namespace teskalo::test {

class FakePortRegisters : public PortRegisters {
  public:
    std::array<uint8_t, 0x400> Value{};
    std::set<uint16_t> Opened;
    std::vector<std::string> OpenedDevices;
    std::set<std::string> Failing;  // devices whose open fails
    int Writes = 0;

    std::string Open(uint16_t address, PortKind, const std::string& device) override {
        if (Failing.count(device)) return "cannot open " + device;
        Opened.insert(address);
        OpenedDevices.push_back(device);
        return {};
    }
    void Close(uint16_t address) override { Opened.erase(address); }
    uint8_t Read(uint16_t address) override { return Value[address]; }
    void Write(uint16_t address, uint8_t value) override {
        Value[address] = value;
        ++Writes;
    }
    bool Bit(uint16_t address, int bit) const { return (Value[address] >> bit) & 1u; }
};

class RecordingSpeaker : public Speaker {
  public:
    bool On = false;
    uint16_t Hz = 0;
    int Starts = 0;
    bool Device = true;  // false: a machine without a sound device

    bool HasDevice() const override { return Device; }

  protected:
    void StartTone(uint16_t hz) override {
        On = true;
        Hz = hz;
        ++Starts;
    }
    void StopTone() override { On = false; }
};

// A voice player whose sound lasts `Length` calls of Advance() (one a tick in
// the tests), with every Play and Stop counted and the clip it was given kept.
class FakeVoicePlayer : public VoicePlayer {
  public:
    int Length = 40;
    int Left = 0;
    int Plays = 0, Stops = 0;
    std::shared_ptr<const VoiceClip> Clip;
    std::string Refusal;  // what Load says: the device cannot play
    std::string Load(std::shared_ptr<const VoiceClip> clip) override {
        if (Refusal.empty()) Clip = std::move(clip);
        return Refusal;
    }
    void Play() override {
        ++Plays;
        Left = Length;
    }
    void Stop() override {
        ++Stops;
        Left = 0;
    }
    bool Playing() const override { return Left > 0; }
    void Advance() {
        if (Left > 0) --Left;
    }
};

}  // namespace teskalo::test
