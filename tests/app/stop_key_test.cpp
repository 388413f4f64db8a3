// The stop keys (Esc and Ctrl-G) end the CW on every screen of the running
// program: an F1 message or the CQ loop is going out, a screen is open, and
// the key pressed there puts the key line up at once, for good, and leaves
// that screen as its Esc leaves it with nothing on the air.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyer/keyer_step.h"
#include "keyer/ticks.h"
#include "platform/keys/key_decoder.h"
#include "platform/keys/key_reader.h"
#include "support/keyer_fakes.h"
#include "support/running_station.h"
#include "support/screen_pattern.h"

namespace teskalo {
namespace {

using namespace key;

constexpr uint16_t kCom1Register = 0x3FC;  // the register of the test parameter file
constexpr int kTicksPerSecond = 200;

// One byte from the terminal, then nothing.
class OneByte : public TermInputSource {
  public:
    explicit OneByte(uint8_t byte) : byte_(byte) {}
    TermInput Next(int) override {
        if (sent_) return {};
        sent_ = true;
        return {TermInput::Kind::Byte, byte_};
    }

  private:
    uint8_t byte_;
    bool sent_ = false;
};

// The key a screen is handed for a byte the operator typed.
PcKey AsRead(uint8_t byte) {
    OneByte source(byte);
    KeyReader reader(source);
    return reader.Read(0).Key;
}

// The running program keying COM1 on fake registers; the ticks are run by
// hand from the key script, so each step of the key line is seen.
struct KeyingStation : test::RunningStation {
    test::FakePortRegisters Regs;
    test::RecordingSpeaker Tone;
    bool DownBeforeStop = false;
    bool UpAtStop = false;
    int DownStepsAfter = -1;
    std::vector<Cell> Left;
    size_t PopupsLeft = 0;

    explicit KeyingStation(bool dbaseOn) : RunningStation(dbaseOn) {
        Ctx.Registers = &Regs;
        Ctx.Tone = &Tone;
        PortSlots& s = Ctx.Ports.Slots;
        s.ComDevice = {"/dev/fake0", "", "", ""};
        s.ComCount = 1;
        s.ComBase = {0x3F8, 0, 0, 0};
        // The tick thread goes; the script runs the ticks.
        Keys.Do([this] { RemoveTicks(Ctx); });
        Contact("QB2CD", "JO60AA");
    }

    bool KeyDown() const { return Regs.Bit(kCom1Register, kDtrBit); }
    int Tick(int n) {
        int down = 0;
        for (int i = 0; i < n; ++i) {
            KeyerTick(TickViewOf(Ctx));
            down += KeyDown() ? 1 : 0;
        }
        return down;
    }
    // Half a second of sending, then on to a moment the key is down.
    void SendHalfASecond() {
        Tick(kTicksPerSecond / 2);
        for (int i = 0; i < 200 && !KeyDown(); ++i) Tick(1);
        DownBeforeStop = KeyDown();
    }
    // Right after the stop key, then five seconds on: a CQ loop would be back by then.
    void NoteAfterStop() {
        UpAtStop = !KeyDown() && !Tone.On;
        DownStepsAfter = Tick(5 * kTicksPerSecond);
        Left = test::Snapshot(Screen);
        PopupsLeft = Ctx.Popups.Depth();
    }
};

struct Screen {
    const char* Name;
    bool DbaseOn;
    std::string Typed;         // into the CALL field before the CW starts
    std::vector<PcKey> Opens;  // after it: the keys that open the screen
    // The screen waits by polling: the CW is sent before it opens, and the
    // stop key ends it and reaches the CALL field.
    bool Polls = false;
    const char* Existing = nullptr;  // a file there before the run
};

// What is on the air when the screen opens; `Sends` false: the same keys
// without the F1, nothing keyed, for the screen as its Esc leaves it.
struct Sending {
    bool CqLoop, Sends;
};

struct Outcome {
    bool DownBeforeStop, UpAtStop;
    int DownStepsAfter;
    std::vector<Cell> Left;
    size_t PopupsLeft;
};

Outcome RunCase(const Screen& s, Sending sending, PcKey stop) {
    KeyingStation st(s.DbaseOn);
    if (s.Existing) st.WriteFile(s.Existing, "kept\r\n");
    if (sending.CqLoop) st.Keys.Type("CQCQ").Enter();
    st.Keys.Type(s.Typed);
    if (sending.Sends) st.Keys.Ext(kF1);  // with the loop on, its first call
    auto send = [&st, sending] {
        if (sending.Sends) st.SendHalfASecond();
    };
    if (s.Polls) st.Keys.Do(send);
    for (PcKey k : s.Opens) st.Keys.Key(k);
    if (!s.Polls) st.Keys.Do(send);
    st.Keys.Key(stop).Do([&st] { st.NoteAfterStop(); });
    EXPECT_EQ(st.Run(), -1);
    return {st.DownBeforeStop, st.UpAtStop, st.DownStepsAfter, st.Left, st.PopupsLeft};
}

TEST(StopKey, EndsTheCwOnEveryScreen) {
    const PcKey enter = Char(kEnter);
    const Screen screens[] = {
        {"CALL field", false, "", {}},
        {"LOC field", false, "", {Char(' ')}},
        {"report field", false, "", {Char(' '), Char(kTab)}},
        {"database search input", true, "", {Ext(kAltD)}},
        {"database search list", true, "", {Ext(kAltD), Char('Q'), enter}},
        {"log search input", false, "", {Ext(kAltS)}},
        {"log search stepping", false, "", {Ext(kAltS), Char('Q'), enter}},
        {"notebook", false, "", {Ext(kAltN)}},
        {"jump to number", false, "", {Ext(kAltJ)}},
        {"QRB calculator", false, "QRB", {enter}},
        {"QRB result",
         false,
         "QRB",
         {enter, Char('J'), Char('O'), Char('6'), Char('0'), Char('A'), Char('A'), enter},
         true},
        {"locators worked", false, "LOC", {enter}},
        {"directions worked", false, "DIR", {enter}},
        {"GMT OK", false, "", {Ext(kAltT)}},
        {"contact time edit", false, "", {Ext(kUp), Ext(kAltF)}},
        {"REPORT dialog", false, "REPORT", {enter}},
        {"PRINTLOG dialog", false, "PRINTLOG", {enter}},
        {"EDI dialog", false, "EDI", {enter}},
        {"CABRILLO dialog", false, "CABRILLO", {enter}},
        {"overwrite question", false, "ASCII", {enter}, false, "APRIL.LXT"},
        {"message editor", false, "", {Ext(kShiftF1)}},
        {"help", false, "", {Ext(kAltH)}},
        {"quit question", false, "", {Ext(kAltX)}},
        {"screen saver", false, "", {Ext(kAltM)}, true},
    };
    const struct {
        const char* Name;
        PcKey Key;
    } stops[] = {{"Esc", AsRead(0x1B)}, {"Ctrl-G", AsRead(kStopKeyByte)}};
    for (const Screen& s : screens) {
        for (bool cqLoop : {false, true}) {
            const Outcome idle = RunCase(s, {cqLoop, false}, Char(kEsc));
            for (const auto& stop : stops) {
                SCOPED_TRACE(std::string(s.Name) + ", " + stop.Name +
                             (cqLoop ? ", CQ loop" : ", F1"));
                const Outcome o = RunCase(s, {cqLoop, true}, stop.Key);
                EXPECT_TRUE(o.DownBeforeStop);
                EXPECT_TRUE(o.UpAtStop);
                EXPECT_EQ(o.DownStepsAfter, 0);
                EXPECT_EQ(o.PopupsLeft, idle.PopupsLeft);
                EXPECT_TRUE(o.Left == idle.Left);
            }
        }
    }
}

// Keyboard sending has an Esc of its own: the first stops the text and keeps
// the mode, one on an idle keyer leaves it. The keyboard has stopped the
// sending before the mode sees the key, and the mode still tells the two apart.
TEST(StopKey, KeyboardSendingStopsFirstAndLeavesWhenIdle) {
    KeyingStation st(false);
    size_t depthAfterStop = 0, depthAfterIdleEsc = 9;
    st.Keys.Ext(kAltK).Type("PARIS PARIS PARIS").Do([&st] { st.SendHalfASecond(); });
    st.Keys.Esc().Do([&] {
        st.NoteAfterStop();
        depthAfterStop = st.Ctx.Popups.Depth();
    });
    st.Keys.Esc().Do([&] { depthAfterIdleEsc = st.Ctx.Popups.Depth(); });
    EXPECT_EQ(st.Run(), -1);
    EXPECT_TRUE(st.DownBeforeStop);
    EXPECT_TRUE(st.UpAtStop);
    EXPECT_EQ(st.DownStepsAfter, 0);
    EXPECT_EQ(depthAfterStop, 1u);  // the CW = KEYBOARD box
    EXPECT_EQ(depthAfterIdleEsc, 0u);
}

}  // namespace
}  // namespace teskalo
