#pragma once
// A fresh program context on fakes: screen array, scripted keyboard, a settable
// clock and a temporary directory for the files, reached through file
// operations that a test can make fail.

#include <string>
#include <vector>

#include "model/context.h"
#include "support/fault_file_ops.h"
#include "support/script_keyboard.h"

namespace teskalo::test {

class FakeTimeSource : public TimeSource {
  public:
    int64_t Micros = 0;
    int64_t NowMicros() override { return Micros; }
    // Sets a UTC date and time.
    void Set(int year, int month, int day, int hour, int minute, int second = 0);
};

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

struct Harness {
    Harness();

    TempDir Dir;
    ScreenArray Screen;
    Console Con{Screen};
    ScriptKeyboard Keys;
    FakeTimeSource Time;
    ProgramClock Clock{Time};
    // Passes every file operation through; a test makes one of them fail.
    FaultFileOps FileFaults;
    Files Disk{Dir.Path(), FileFaults};
    Context Ctx{Con, Keys, Clock, Disk};
    // Every timed wait the program asked for, in milliseconds; nothing sleeps.
    std::vector<uint32_t> Delays;

    // Text of screen row `row` (one-based), columns from..to (one-based, inclusive).
    std::string Row(int row, int from = 1, int to = kScreenColumns) const;
    uint8_t AttrAt(int col, int row) const;  // one-based screen position
    uint8_t CharAt(int col, int row) const;

    // File helpers on the temporary directory.
    std::string ReadFile(const std::string& name) const;
    void WriteFile(const std::string& name, const std::string& bytes) const;
    bool FileExists(const std::string& name) const;
};

// A parameter file for the given call/locator in the 21-line format.
std::string ParameterFileText(const std::string& call, const std::string& locator,
                              uint16_t keyPortRegister = 1020);

}  // namespace teskalo::test
