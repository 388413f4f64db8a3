/*
 * Checks the register-style access to serial and parallel ports, through trace files and through
 * devices that must be refused. Open ties a register address to a target and returns an empty
 * string or the reason for refusal; reads and writes then go by address. The trace gets a
 * timestamped line for each output line that changes, and the helpers strip the time so that the
 * changes can be compared.
 */
#include "platform/device_port_registers.h"

#include <gtest/gtest.h>

#include <fstream>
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
    // A time that cannot be read leaves the stream failed and both strings empty, so the caller's
    // comparison fails as well.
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
    // 0x09 sets bits 0 and 3, STROBE and SELECT; clearing SELECT leaves the 0x01 read back below.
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
    // Port 0x37A is still open here, so a change must reach the file without waiting for Close.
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
    // A refused Open leaves the address closed: the write has no effect and the read gives 0.
    regs.Write(0x3FC, 1);
    EXPECT_EQ(regs.Read(0x3FC), 0);
}

}  // namespace
}  // namespace teskalo::test
