/*
 * Builds the throwaway surroundings of a headless test: a temporary directory, a clock that stands
 * still until it is set, and a context whose delays are recorded rather than slept. The screen
 * helpers take one-based positions. The file helpers go straight to the temporary directory, past
 * the fault-injecting operations handed to Disk, so a test can prepare and inspect files while the
 * program's own access fails.
 */
#include "support/harness.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace teskalo::test {

void FakeTimeSource::Set(int year, int month, int day, int hour, int minute, int second) {
    // The LL factors keep the sum in 64 bits before it is scaled to microseconds; 08:07:03 adds
    // 29223 seconds to the day's start.
    Micros = (DaysFromCivil(year, month, day) * 86400LL + hour * 3600LL + minute * 60LL + second) *
             1000000LL;
}

TempDir::TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "teskalo-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and path_ is taken
    // only afterwards.
    if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TempDir::~TempDir() {
    // With an error code, remove_all reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

Harness::Harness() {
    Time.Set(2026, 12, 22, 8, 7, 3);
    Ctx.Log.Slots.resize(kMaxLogCapacity + 2);
    // The lambda keeps this harness's address; TempDir's deleted copy stops the harness from being
    // copied or moved away from it.
    Ctx.DelayMs = [this](uint32_t ms) { Delays.push_back(ms); };
}

std::string Harness::Row(int row, int from, int to) const {
    std::string s;
    for (int col = from; col <= to; ++col) s.push_back(static_cast<char>(CharAt(col, row)));
    return s;
}

uint8_t Harness::AttrAt(int col, int row) const {
    return Screen.Get(col - 1, row - 1).Attr;
}
uint8_t Harness::CharAt(int col, int row) const {
    return Screen.Get(col - 1, row - 1).Char;
}

std::string Harness::ReadFile(const std::string& name) const {
    // A file that cannot be opened reads as an empty string, just like an empty one; FileExists
    // tells them apart.
    std::ifstream in(Dir.Path() + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Harness::WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(Dir.Path() + "/" + name, std::ios::binary);
    out << bytes;
}

bool Harness::FileExists(const std::string& name) const {
    return std::filesystem::exists(Dir.Path() + "/" + name);
}

std::string ParameterFileText(const std::string& call, const std::string& locator,
                              uint16_t keyPortRegister) {
    // Entries count by position. RunningStation switches the last FALSE to TRUE, so a FALSE added
    // after the twentieth entry would be changed instead.
    std::vector<std::string> lines = {call,
                                      locator,
                                      "",
                                      "",
                                      "",
                                      std::to_string(keyPortRegister),
                                      "CQ TEST  " + call + "  " + call,
                                      "",
                                      "TU  " + call,
                                      call,
                                      "",
                                      "QRZ ? " + call,
                                      "RST?",
                                      "?",
                                      "SRI QSO B4 ",
                                      locator,
                                      "32",
                                      "0",
                                      "0",
                                      "FALSE",
                                      "TRUE"};
    std::string out;
    for (auto& l : lines) out += l + "\r\n";
    return out;
}

}  // namespace teskalo::test
