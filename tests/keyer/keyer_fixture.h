#pragma once
// A context with two serial ports and one parallel port on fake registers and
// a recording speaker, COM1 selected; the ticks are run by hand.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "keyer/key_port.h"
#include "keyer/keyer_step.h"
#include "support/harness.h"
#include "support/keyer_fakes.h"

namespace teskalo::test {

inline constexpr uint16_t kCom1 = 0x3FC, kCom2 = 0x2FC, kLpt1 = 0x37A;

// Runs of the key line: (down?, steps).
using Runs = std::vector<std::pair<bool, int>>;

class KeyerFixture : public ::testing::Test {
  protected:
    KeyerFixture() {
        Ctx().Registers = &Regs;
        Ctx().Tone = &Tone;
        PortSlots& s = Ctx().Ports.Slots;
        s.ComDevice = {"/dev/fake0", "/dev/fake1", "", ""};
        s.ComCount = 2;
        s.ComBase = {0x3F8, 0x2F8, 0, 0};
        s.LptDevice = {"/dev/fakelp0", "", "", ""};
        s.LptCount = 1;
        s.LptBase = {0x378, 0, 0, 0};
        Ctx().Station.KeyPortRegister = kCom1;
        SelectPortByRegister(Ctx());
    }

    Context& Ctx() { return H.Ctx; }
    KeyerState& K() { return H.Ctx.Keyer; }

    bool KeyIsDown() {
        uint16_t reg = Ctx().Station.KeyPortRegister;
        if (reg == kLpt1) return !Regs.Bit(reg, kSelectBit);
        return Regs.Bit(reg, kDtrBit);
    }

    // Puts `text` on the queue, starting afresh, and steps until it is sent, noting the key line
    // after every step; the trailing key-up run is left out.
    Runs Send(const std::string& text, int maxSteps = 20000) {
        K().CwSendQueue = text;
        K().ElementIndex = 0;
        K().ElementCounter = 0;
        Runs runs;
        for (int i = 0; i < maxSteps && !K().CwSendQueue.Empty(); ++i) {
            KeyerStep(TickViewOf(Ctx()));
            bool down = KeyIsDown();
            if (!runs.empty() && runs.back().first == down)
                ++runs.back().second;
            else
                runs.push_back({down, 1});
        }
        if (!runs.empty() && !runs.back().first) runs.pop_back();
        return runs;
    }

    Harness H;
    FakePortRegisters Regs;
    RecordingSpeaker Tone;
};

}  // namespace teskalo::test
