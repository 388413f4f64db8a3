/*
 * Checks which register lines move, and which stay put, when the keyer works on a serial or a
 * parallel port. The fixture selects COM1 on fake registers; a test then steps the keyer or
 * changes the port and reads the lines back. DTR high is key down on a serial port, while select
 * clear is key down on a parallel one. Aborts, refusals and quitting are tried in the middle of a
 * dash, so that a line wrongly left keyed or wrongly released would show.
 */
#include <gtest/gtest.h>

#include "keyer/keyer_fixture.h"
#include "keyer/send_queue.h"

namespace teskalo::test {
namespace {

using KeyPortTest = KeyerFixture;

TEST_F(KeyPortTest, DtrIsHighExactlyForTheDotsSteps) {
    EXPECT_EQ(Ctx().Ports.PortName, "COM1");
    EXPECT_TRUE(Regs.Opened.count(kCom1));
    K().CwSendQueue = "EE";
    std::string dtr;
    for (int i = 0; i < 50; ++i) {
        KeyerStep(TickViewOf(Ctx()));
        dtr += Regs.Bit(kCom1, kDtrBit) ? '1' : '0';
    }
    // A dot is 9 steps and the letter gap 28 + 3 = 31, so the second dot covers steps 41 to 49 and
    // step 50 is up again.
    EXPECT_EQ(dtr, std::string(9, '1') + std::string(31, '0') + std::string(9, '1') + "0");
}

TEST_F(KeyPortTest, ParallelSelectLineIsClearExactlyWhileKeyed) {
    ASSERT_TRUE(SelectParallelPort(Ctx(), 1).Exists);
    EXPECT_EQ(Ctx().Ports.PortName, "LPT1");
    EXPECT_EQ(Ctx().Station.KeyPortRegister, kLpt1);
    EXPECT_TRUE(Regs.Bit(kLpt1, kSelectBit));
    EXPECT_TRUE(Regs.Bit(kLpt1, kStrobeBit));
    EXPECT_FALSE(SelectedPortIsSerial(Ctx()));
    EXPECT_EQ(Send("E"), (Runs{{true, 9}}));

    K().CwSendQueue = "T";
    KeyerStep(TickViewOf(Ctx()));
    // Strobe is cleared by hand in mid-dash, so the checks below show AbortSending setting both
    // lines rather than finding strobe still set.
    ClearRegisterBit(Regs, kLpt1, kStrobeBit);
    ASSERT_FALSE(Regs.Bit(kLpt1, kSelectBit));
    AbortSending(Ctx());
    EXPECT_TRUE(Regs.Bit(kLpt1, kSelectBit));
    EXPECT_TRUE(Regs.Bit(kLpt1, kStrobeBit));

    // Quitting ends differently from an abort: select stays set, which is key up, but strobe and
    // auto feed go low and the device is closed. Auto feed is raised first so that its clearing
    // can be seen.
    SetRegisterBit(Regs, kLpt1, kAutoFeedBit);
    ReleasePortAtQuit(Ctx());
    EXPECT_TRUE(Regs.Bit(kLpt1, kSelectBit));
    EXPECT_FALSE(Regs.Bit(kLpt1, kStrobeBit));
    EXPECT_FALSE(Regs.Bit(kLpt1, kAutoFeedBit));
    EXPECT_FALSE(Regs.Opened.count(kLpt1));
    // Nothing keys a released port.
    K().CwSendQueue = "E";
    KeyerStep(TickViewOf(Ctx()));
    EXPECT_TRUE(Regs.Bit(kLpt1, kSelectBit));
}

TEST_F(KeyPortTest, AMissingPortIsRefusedAndChangesNothing) {
    SetRegisterBit(Regs, kCom1, kOut2Bit);
    SetRegisterBit(Regs, kCom1, kRtsBit);  // an interface powered by RTS
    // One step into the dash DTR is high, so a refusal that touched the key line would show in the
    // comparison.
    K().CwSendQueue = "T";
    KeyerStep(TickViewOf(Ctx()));
    ASSERT_TRUE(Regs.Bit(kCom1, kDtrBit));
    // Each refusal leaves every register, the driver and the open device alone.
    const auto refused = [&](PortSelection (*select)(Context&, int), int n) {
        const auto value = Regs.Value;
        // The write count catches a write that puts back the same value, which comparing the
        // contents would miss.
        const int writes = Regs.Writes;
        const auto driver = Ctx().Ports.Driver;
        const uint16_t reg = Ctx().Station.KeyPortRegister;
        EXPECT_FALSE(select(Ctx(), n).Exists);
        EXPECT_EQ(Regs.Value, value);
        EXPECT_EQ(Regs.Writes, writes);
        EXPECT_EQ(Ctx().Ports.Driver, driver);
        EXPECT_EQ(Ctx().Station.KeyPortRegister, reg);
        EXPECT_TRUE(Regs.Opened.count(reg));
    };
    refused(SelectSerialPort, 3);
    refused(SelectParallelPort, 3);
    EXPECT_TRUE(Regs.Bit(kCom1, kRtsBit));
    EXPECT_EQ(Ctx().Ports.PortName, "COM1");

    // A port that exists gives the serial one up, its lines cleared.
    ASSERT_TRUE(SelectParallelPort(Ctx(), 1).Exists);
    EXPECT_FALSE(Regs.Opened.count(kCom1));  // the serial device was closed
    EXPECT_FALSE(Regs.Bit(kCom1, kRtsBit));
    refused(SelectSerialPort, 3);
    EXPECT_TRUE(Regs.Bit(kLpt1, kSelectBit));

    ASSERT_TRUE(SelectSerialPort(Ctx(), 2).Exists);
    EXPECT_EQ(Ctx().Ports.PortName, "COM2");
    EXPECT_TRUE(SelectedPortIsSerial(Ctx()));
    EXPECT_EQ(Send("E"), (Runs{{true, 9}}));
    EXPECT_FALSE(SelectParallelPort(Ctx(), 2).Exists);
}

TEST_F(KeyPortTest, RtsTogglesOnSerialOnly) {
    EXPECT_TRUE(ToggleRts(Ctx()));
    EXPECT_TRUE(Regs.Bit(kCom1, kRtsBit));
    EXPECT_FALSE(ToggleRts(Ctx()));
    EXPECT_FALSE(Regs.Bit(kCom1, kRtsBit));

    ASSERT_TRUE(SelectParallelPort(Ctx(), 1).Exists);
    uint8_t before = Regs.Value[kLpt1];
    int writes = Regs.Writes;
    // On a parallel port false means that there was nothing to toggle, not that RTS has just gone
    // low.
    EXPECT_FALSE(ToggleRts(Ctx()));
    EXPECT_EQ(Regs.Value[kLpt1], before);
    EXPECT_EQ(Regs.Writes, writes);
}

TEST_F(KeyPortTest, QuitReleasesEverySerialLine) {
    ToggleRts(Ctx());
    SetRegisterBit(Regs, kCom1, kOut2Bit);
    K().CwSendQueue = "T";
    KeyerStep(TickViewOf(Ctx()));
    ReleasePortAtQuit(Ctx());
    // 0x0B is bits 0, 1 and 3, which are DTR, RTS and OUT2 in a PC serial port's modem control
    // register; the lines above raised all three.
    EXPECT_EQ(Regs.Value[kCom1] & 0x0B, 0);
    EXPECT_FALSE(Regs.Opened.count(kCom1));
    EXPECT_EQ(Ctx().Station.KeyPortRegister, kCom1);  // kept for the parameter file
}

TEST_F(KeyPortTest, RegisterOfAMissingPortSelectsNothing) {
    Ctx().Station.KeyPortRegister = 0x2EC;  // COM4 on a machine with two
    EXPECT_EQ(SelectPortByRegister(Ctx()).Name, "");
    int writes = Regs.Writes;
    K().CwSendQueue = "EE";
    // Two dots and the letter gap take 49 steps, so 60 would cover the whole text on a working
    // port.
    for (int i = 0; i < 60; ++i) KeyerStep(TickViewOf(Ctx()));
    AbortSending(Ctx());
    StopSending(Ctx());
    EXPECT_EQ(Regs.Writes, writes);
    EXPECT_FALSE(SelectedPortIsSerial(Ctx()));
}

TEST_F(KeyPortTest, DeviceThatCannotBeOpenedIsReportedAndKeysNothing) {
    // This is the fixture's device for COM2. Exists is still true because the slot is there; the
    // failure is told by OpenFailure, and OpenRegister stays 0 because no device is held open.
    Regs.Failing.insert("/dev/fake1");
    const PortSelection selection = SelectSerialPort(Ctx(), 2);
    ASSERT_TRUE(selection.Exists);
    EXPECT_EQ(Ctx().Ports.PortName, "COM2");
    EXPECT_EQ(selection.OpenFailure.rfind("COM2 cannot open /dev/fake1", 0), 0u);
    EXPECT_FALSE(Regs.Opened.count(kCom2));
    EXPECT_EQ(Ctx().Ports.OpenRegister, 0);
}

}  // namespace
}  // namespace teskalo::test
