/*
 * Checks how DiscoverPorts hands out the COM and LPT slots, four of each, with the device
 * directory, the environment and the UART probe replaced by fakes. Each test fills a FakePorts,
 * calls Discover and compares the names, base addresses and counts it gets back. Without variables
 * the slots fill from the directory; once a TESKALO_ variable is set, the variables alone decide
 * and the devices found no longer count.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "platform/keyport/port_slots.h"
#include "support/harness.h"

namespace teskalo {
namespace {

// A device directory of plain files, environment variables from a map and a
// list of ttyS devices that have a UART: no real device is ever touched.
struct FakePorts {
    test::TempDir Dev;
    std::map<std::string, std::string> Vars;
    std::set<std::string> Uarts;

    void Devices(std::initializer_list<const char*> names) {
        for (const char* n : names) std::ofstream(Dev.Path() + "/" + n) << "";
    }
    std::string Path(const char* name) const { return Dev.Path() + "/" + name; }
    PortSlots Discover() const {
        PortEnvironment env;
        env.DevDirectory = Dev.Path();
        // Null stands for an unset variable, while one set to nothing yields an empty string. The
        // pointer leads into Vars, so it holds only while that entry stays unchanged.
        env.GetEnv = [this](const char* name) -> const char* {
            auto it = Vars.find(name);
            return it == Vars.end() ? nullptr : it->second.c_str();
        };
        // Uarts holds bare names, so everything up to the last slash is cut: a path ending in
        // /ttyS10 looks up ttyS10.
        env.HasUart = [this](const std::string& path) {
            return Uarts.count(path.substr(path.rfind('/') + 1)) > 0;
        };
        return DiscoverPorts(env);
    }
};

TEST(PortDiscovery, SerialDevicesInFamilyAndNumericOrder) {
    FakePorts f;
    // Plain text sorting would put ttyS10 and parport10 before ttyS2 and parport2. tty1 and ttySX
    // must not count as ports.
    f.Devices({"ttyS0", "ttyS1", "ttyS2", "ttyS10", "ttyUSB1", "ttyUSB0", "ttyACM0", "tty1",
               "ttySX", "parport1", "parport0", "parport10", "parport2", "parport3"});
    f.Uarts = {"ttyS2", "ttyS10"};
    PortSlots s = f.Discover();
    ASSERT_EQ(s.ComCount, 4);
    EXPECT_EQ(s.ComDevice[0], f.Path("ttyS2"));
    EXPECT_EQ(s.ComDevice[1], f.Path("ttyS10"));
    EXPECT_EQ(s.ComDevice[2], f.Path("ttyUSB0"));
    EXPECT_EQ(s.ComDevice[3], f.Path("ttyUSB1"));  // ttyACM0 is a fifth port: not taken
    // Addresses belong to the slot, not to the device number: ttyS2 sits in the first slot and so
    // gets 0x3F8.
    EXPECT_EQ(s.ComBase, (std::array<uint16_t, 4>{0x3F8, 0x2F8, 0x3E8, 0x2E8}));
    ASSERT_EQ(s.LptCount, 3);
    EXPECT_EQ(s.LptDevice[0], f.Path("parport0"));
    EXPECT_EQ(s.LptDevice[1], f.Path("parport1"));
    EXPECT_EQ(s.LptDevice[2], f.Path("parport2"));
    EXPECT_EQ(s.LptDevice[3], "");
    EXPECT_EQ(s.LptBase, (std::array<uint16_t, 4>{0x378, 0x278, 0x3BC, 0}));
}

TEST(PortDiscovery, NoDevicesNoSlots) {
    FakePorts f;
    f.Devices({"ttyS0", "ttyS1", "tty0"});  // serial devices without a UART
    PortSlots s = f.Discover();
    EXPECT_EQ(s.ComCount, 0);
    EXPECT_EQ(s.LptCount, 0);
    EXPECT_EQ(s.ComBase, (std::array<uint16_t, 4>{}));
    EXPECT_EQ(s.ComDevice[0], "");
}

TEST(PortDiscovery, AcmAfterUsbWhenFewDevices) {
    FakePorts f;
    // The family decides before the number, so ttyUSB3 comes ahead of ttyACM0.
    f.Devices({"ttyACM0", "ttyUSB3"});
    PortSlots s = f.Discover();
    ASSERT_EQ(s.ComCount, 2);
    EXPECT_EQ(s.ComDevice[0], f.Path("ttyUSB3"));
    EXPECT_EQ(s.ComDevice[1], f.Path("ttyACM0"));
}

TEST(PortDiscovery, EnvironmentNamesTheOnlySlots) {
    FakePorts f;
    f.Devices({"ttyUSB0", "ttyUSB1", "parport0"});
    // ttyUSB7 is not in the fake directory: a named device is taken as written, found or not.
    f.Vars = {{"TESKALO_COM1", "trace:/tmp/key.trace"}, {"TESKALO_COM2", "/dev/ttyUSB7"}};
    PortSlots s = f.Discover();
    ASSERT_EQ(s.ComCount, 2);
    EXPECT_EQ(s.ComDevice[0], "trace:/tmp/key.trace");
    EXPECT_EQ(s.ComDevice[1], "/dev/ttyUSB7");
    EXPECT_EQ(s.ComBase[0], 0x3F8);
    EXPECT_EQ(s.ComBase[1], 0x2F8);
    EXPECT_EQ(s.ComBase[2], 0);
    EXPECT_EQ(s.LptCount, 0);  // parport0 exists, but no TESKALO_LPTn names it
    EXPECT_EQ(s.LptDevice[0], "");
}

TEST(PortDiscovery, NoneAndGapsKeepTheSlotNumbers) {
    struct Case {
        const char* Name;
        std::map<std::string, std::string> Vars;
        // The count is the highest used slot number, not the number of ports: COM2 alone gives 2
        // and LPT3 alone gives 3. A none above the last used slot adds nothing, so COM1 with COM3
        // set to none gives 1.
        int ComCount, LptCount;
        std::array<uint16_t, 4> ComBase, LptBase;
    };
    const Case cases[] = {
        {"COM2 alone stays COM2", {{"TESKALO_COM2", "/dev/ttyUSB0"}}, 2, 0, {0, 0x2F8, 0, 0}, {}},
        {"none on the top slot",
         {{"TESKALO_COM1", "/dev/ttyUSB0"}, {"TESKALO_COM3", "none"}},
         1,
         0,
         {0x3F8, 0, 0, 0},
         {}},
        {"none everywhere hides the found devices", {{"TESKALO_COM1", "none"}}, 0, 0, {}, {}},
        {"empty value is none",
         {{"TESKALO_COM1", ""}, {"TESKALO_LPT3", "/dev/parport0"}},
         0,
         3,
         {},
         {0, 0, 0x3BC, 0}},
        {"LPT only", {{"TESKALO_LPT1", "trace:lpt.trace"}}, 0, 1, {}, {0x378, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FakePorts f;
        f.Devices({"ttyUSB0", "ttyUSB1", "parport0"});
        f.Vars = c.Vars;
        PortSlots s = f.Discover();
        EXPECT_EQ(s.ComCount, c.ComCount);
        EXPECT_EQ(s.LptCount, c.LptCount);
        EXPECT_EQ(s.ComBase, c.ComBase);
        EXPECT_EQ(s.LptBase, c.LptBase);
        // A slot has a device name exactly when it has a base address. Empty slots may lie below
        // the count, so all four are looked at.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(s.ComDevice[i].empty(), c.ComBase[i] == 0) << "COM" << i + 1;
            EXPECT_EQ(s.LptDevice[i].empty(), c.LptBase[i] == 0) << "LPT" << i + 1;
        }
    }
}

}  // namespace
}  // namespace teskalo
