#include "platform/keyport/device_port_registers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>
#include <vector>

#include "support/harness.h"

namespace teskalo::test {
namespace {

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// "<micros> NAME V" -> "NAME V"; the time must be a number.
std::string Change(const std::string& line) {
    std::istringstream in(line);
    long long micros = -1;
    std::string name, value;
    in >> micros >> name >> value;
    EXPECT_GE(micros, 0) << line;
    return name + " " + value;
}

TEST(DevicePortRegisters, TraceRecordsEveryLineChangeOnce) {
    TempDir dir;
    std::string file = dir.Path() + "/key.trace";
    DevicePortRegisters regs;
    ASSERT_EQ(regs.Open(0x3FC, PortKind::Serial, "trace:" + file), "");
    SetRegisterBit(regs, 0x3FC, kDtrBit);
    SetRegisterBit(regs, 0x3FC, kDtrBit);  // no change, no line
    regs.Write(0x3FC, 0x0A);               // DTR off, RTS and OUT2 on
    ASSERT_EQ(regs.Open(0x37A, PortKind::Parallel, "trace:" + file + "2"), "");
    regs.Write(0x37A, 0x09);
    ClearRegisterBit(regs, 0x37A, kSelectBit);
    EXPECT_EQ(regs.Read(0x37A), 0x01);
    regs.Close(0x3FC);
    regs.Write(0x3FC, 0x01);  // closed: nothing
    EXPECT_EQ(regs.Read(0x3FC), 0);

    std::vector<std::string> serial = Lines(file);
    std::vector<std::string> changes;
    for (const auto& l : serial) changes.push_back(Change(l));
    EXPECT_EQ(changes, (std::vector<std::string>{"DTR 1", "DTR 0", "RTS 1", "OUT2 1"}));
    std::vector<std::string> parallel;
    for (const auto& l : Lines(file + "2")) parallel.push_back(Change(l));
    EXPECT_EQ(parallel, (std::vector<std::string>{"STROBE 1", "SELECT 1", "SELECT 0"}));
}

TEST(DevicePortRegisters, DevicesThatAreNoPortAreRefused) {
    TempDir dir;
    DevicePortRegisters regs;
    EXPECT_NE(regs.Open(0x3FC, PortKind::Serial, dir.Path() + "/missing"), "");
    std::ofstream(dir.Path() + "/plain") << "x";
    EXPECT_NE(regs.Open(0x3FC, PortKind::Serial, dir.Path() + "/plain").find("not a character"),
              std::string::npos);
    EXPECT_NE(regs.Open(0x3FC, PortKind::Serial, "/dev/null"), "");  // no modem lines
    EXPECT_NE(regs.Open(0x37A, PortKind::Parallel, "/dev/null"), "");
    EXPECT_NE(regs.Open(0x3FC, PortKind::Serial, "trace:" + dir.Path() + "/no/such/dir"), "");
    regs.Write(0x3FC, 1);
    EXPECT_EQ(regs.Read(0x3FC), 0);
}

// A FIFO with nobody reading it would block an ordinary open for ever.
TEST(DevicePortRegisters, AFifoIsRefusedWithoutBlocking) {
    TempDir dir;
    const std::string fifo = dir.Path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        PortKind Kind;
        std::string Device;
    };
    const std::vector<Case> cases = {{PortKind::Serial, "trace:" + fifo},
                                     {PortKind::Parallel, "trace:" + fifo},
                                     {PortKind::Serial, fifo},
                                     {PortKind::Parallel, fifo}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Device);
        DevicePortRegisters regs;
        auto opened =
            std::async(std::launch::async, [&] { return regs.Open(0x3FC, c.Kind, c.Device); });
        if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "the open blocks";
            ::close(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));  // let it go
        }
        EXPECT_NE(opened.get(), "");
    }
}

// The crash handler's release: each open port's key line up as a quit leaves
// it, recorded on the trace with the key line first; once released, nothing
// keys the line again, and a closed port is left alone.
TEST(DevicePortRegisters, EmergencyReleasePutsEveryOpenKeyLineUp) {
    TempDir dir;
    const std::string serial = dir.Path() + "/serial.trace", parallel = dir.Path() + "/lpt.trace",
                      closed = dir.Path() + "/closed.trace";
    DevicePortRegisters regs;
    ASSERT_EQ(regs.Open(0x3FC, PortKind::Serial, "trace:" + serial), "");
    ASSERT_EQ(regs.Open(0x37A, PortKind::Parallel, "trace:" + parallel), "");
    ASSERT_EQ(regs.Open(0x2FC, PortKind::Serial, "trace:" + closed), "");
    regs.Write(0x3FC, 0x0B);  // DTR (key down), RTS, OUT2
    regs.Write(0x37A, 0x07);  // strobe, auto feed, init; select input clear: key down
    regs.Write(0x2FC, 0x01);
    regs.Close(0x2FC);

    regs.Emergency().Release();
    regs.Emergency().Release();  // a second crash: no second record
    regs.Write(0x3FC, 0x01);     // the tick after the release keys nothing
    regs.Write(0x37A, 0x04);

    auto changes = [](const std::string& file, size_t from) {
        std::vector<std::string> out;
        std::vector<std::string> lines = Lines(file);
        for (size_t i = from; i < lines.size(); ++i) out.push_back(Change(lines[i]));
        return out;
    };
    EXPECT_EQ(changes(serial, 3), (std::vector<std::string>{"DTR 0", "RTS 0"}));
    EXPECT_EQ(changes(parallel, 3),
              (std::vector<std::string>{"SELECT 1", "STROBE 0", "AUTOFEED 0"}));
    EXPECT_EQ(changes(closed, 0), (std::vector<std::string>{"DTR 1"}));
}

}  // namespace
}  // namespace teskalo::test
