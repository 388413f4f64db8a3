// A whole contest run headless (contacts on two bands, a revision, a database
// entry learnt, every export, quit), run again once for every file operation
// it performs with that one operation failing: ENOSPC, EIO and EFBIG in turn.
// Whatever fails, every file is its old or its new version, both at the first
// key after the failure (before a retry could mend it) and at the end, the
// operator is told, and the run still ends with every contact on disk.

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/running_station.h"

namespace teskalo {
namespace {

using test::FileOp;

const std::string kDatabase = "Q1XYZ   JO59JW\r\n";

// The operator's keys. After each export an Esc closes a failure's message
// box (and is harmless in CALL when there is none), and a pause keeps the
// keys after it from the type-ahead that the box discards; a quit that cannot write
// a file is answered N, SAVE retries and the quit comes again.
void Script(test::ScriptKeyboard& k) {
    auto contact = [&](const char* call, const char* loc) {
        k.Type(call).Enter().Enter().Enter().Type(loc).Enter();
    };
    contact("QA2XY", "KP20LE");
    contact("QM5ABC", "IO91WM");
    // 432 MHz; pressed again as the operator would when the band file could not be
    // opened (on 432 already, the second press changes nothing).
    k.Ext(key::kAlt1 + 2).Ext(key::kAlt1 + 2);
    contact("QA3Z", "JO69AA");
    k.Ext(key::kUp).Key(Char(' ')).Type("JO59JW").Enter();  // revised: a new locator
    k.Type("ADIF").Enter().Esc().Pause(1);
    k.Type("ASCII").Enter().Esc().Pause(1);
    k.Type("REPORT")
        .Enter()
        .Type("CUP")
        .Enter()
        .Type("TRX")
        .Enter()
        .Type("YAGI")
        .Enter()
        .Esc()
        .Pause(1);
    k.Type("PRINTLOG")
        .Enter()
        .Enter()
        .Enter()
        .Enter()
        .Type("50")
        .Enter()
        .Type("30")
        .Enter()
        .Esc()
        .Pause(1);
    for (const char* entry : {"EDI", "CABRILLO"}) {
        k.Type(entry).Enter();
        for (int i = 0; i < 7; ++i) k.Enter();
        k.Esc().Pause(1);
    }
    k.Ext(key::kAltX).Type("y").Type("n");
    k.Type("SAVE").Enter().Ext(key::kAltX).Type("y").Type("y");
}

using Files = std::map<std::string, std::string>;

struct Outcome {
    int Exit = -2;       // the program's exit code; -3 when a file error ended it
    bool Told = true;    // after the failure, the screen or the error named it
    Files After;         // every file of the directory
    std::string Screen;  // rows 19 to 25 when the failure was first seen
    // The directory when the failure was first seen: at the first key after
    // it, or at the end when no key came. FailedKey is the key it came at
    // (one-based; one past the last when at the end), Seen false when the
    // failure was never seen.
    Files AtFailure;
    int FailedKey = 0;
    bool Seen = false;
    // The clean run only: the directory before the start and at every key
    // (Steps[i] before key i, Steps[0] before the start).
    std::vector<Files> Steps;
};

// The operating time in the parameter file counts real time while the ticks
// run, so it is left out of the comparison.
std::string WithoutWorkedTime(const std::string& par) {
    std::string out;
    int line = 1;
    for (char c : par) {
        if (c == '\n') ++line;
        if (line != 18 || c == '\n') out.push_back(c);
    }
    return out;
}

Files ReadDirectory(const test::Harness& h) {
    Files files;
    for (const auto& e : std::filesystem::directory_iterator(h.Dir.Path())) {
        const std::string name = e.path().filename().string();
        files[name] = h.ReadFile(name);
    }
    // The start-up check's probe file stays when its removal fails; it is
    // none of the log's files.
    std::erase_if(files,
                  [](const auto& f) { return f.first.starts_with(".TESKALO-WRITE-CHECK."); });
    if (files.contains("APRIL.PAR")) files["APRIL.PAR"] = WithoutWorkedTime(files["APRIL.PAR"]);
    return files;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A run with the n-th call of `op` failing with `err` (none when n is 0: the
// clean run, which records the directory at every key).
Outcome RunWith(FileOp op, int n, int err, std::array<int, test::kFileOpCount>* calls = nullptr) {
    test::RunningStation s(true);
    s.WriteFile("CALL_LOC.DAT", kDatabase);
    Script(s.Keys);
    if (n > 0) s.FileFaults.FailCall(op, n, err);
    Outcome o;
    bool toldSeen = false;
    int keys = 0;
    if (n == 0) o.Steps.push_back(ReadDirectory(s));
    // The reason of the failure, as the bottom line or a message box shows it.
    const std::string reason = Lower(std::string(std::strerror(err)).substr(0, 12));
    s.Keys.BeforeKey = [&] {
        ++keys;
        if (n == 0) o.Steps.push_back(ReadDirectory(s));
        if (toldSeen || !s.FileFaults.Failed()) return;
        toldSeen = o.Seen = true;
        o.FailedKey = keys;
        o.AtFailure = ReadDirectory(s);
        for (int row = 19; row <= 25; ++row) o.Screen += s.Row(row) + "\n";
        o.Told = Lower(o.Screen).find(reason) != std::string::npos;
    };
    try {
        o.Exit = s.Run();
    } catch (const RuntimeError&) {
        o.Exit = -3;  // reported by the top level with file and reason
        toldSeen = true;
    }
    if (s.FileFaults.Failed() && !toldSeen) o.Told = false;
    o.After = ReadDirectory(s);
    if (n == 0) o.Steps.push_back(o.After);
    if (s.FileFaults.Failed() && !o.Seen) {
        o.Seen = true;
        o.AtFailure = o.After;
        o.FailedKey = keys + 1;
    }
    if (calls)
        for (size_t i = 0; i < test::kFileOpCount; ++i)
            (*calls)[i] = s.FileFaults.Calls(static_cast<FileOp>(i));
    return o;
}

TEST(FileFaultsRun, EveryFailedOperationLeavesOldOrNewFilesAndTheContactsOnDisk) {
    std::array<int, test::kFileOpCount> learnt{};
    const Outcome clean = RunWith(FileOp::Open, 0, 0, &learnt);
    ASSERT_EQ(clean.Exit, 0);
    ASSERT_GE(clean.Steps.size(), 2u);
    for (const char* name : {"APRIL.144", "APRIL.432", "APRIL.PAR", "CALL_LOC.DAT", "APRIL.ADI",
                             "APRIL.LXT", "APRIL.CBR", "APRIL_432.EDI"})
        ASSERT_TRUE(clean.After.contains(name)) << name;
    ASSERT_EQ(clean.After.at("APRIL.144").size(), 2u * 56);
    ASSERT_NE(clean.After.at("CALL_LOC.DAT"), kDatabase);  // QA2XY ... learnt
    const Files before = {
        {"APRIL.PAR", WithoutWorkedTime(test::RunningStation(true).ReadFile("APRIL.PAR"))},
        {"CALL_LOC.DAT", kDatabase}};
    // What must be on disk at the end of a run that got past the start.
    const char* kept[] = {"APRIL.144", "APRIL.432", "APRIL.PAR", "CALL_LOC.DAT"};

    int runs = 0;
    for (int err : {ENOSPC, EIO, EFBIG}) {
        for (size_t op = 0; op < test::kFileOpCount; ++op) {
            const auto fop = static_cast<FileOp>(op);
            for (int n = 1; n <= learnt[op]; ++n) {
                ++runs;
                const Outcome o = RunWith(fop, n, err);
                SCOPED_TRACE(std::string(test::FileOpName(fop))
                                 .append(" #")
                                 .append(std::to_string(n))
                                 .append(" failing with ")
                                 .append(std::strerror(err))
                                 .append("\n")
                                 .append(o.Screen));
                // A failure that changed nothing (the start-up check's probe
                // not removed, the free room unknown) needs no message.
                const bool noTrace = o.Exit == 0 && o.After == clean.After;
                EXPECT_TRUE(o.Told || noTrace);
                // Right after the failure, before a retry can mend anything,
                // each file is as the clean run had it before the key (or the
                // start) whose work failed, or as after it.
                if (o.Seen) {
                    const auto at = static_cast<size_t>(o.FailedKey);
                    ASSERT_GE(at, 1u);
                    ASSERT_LT(at, clean.Steps.size());
                    const Files& prev = clean.Steps[at - 1];
                    const Files& next = clean.Steps[at];
                    std::set<std::string> names;
                    for (const Files* f : {&prev, &next, &o.AtFailure})
                        for (const auto& entry : *f) names.insert(entry.first);
                    for (const std::string& name : names) {
                        const auto version = [&](const Files& f) {
                            return f.contains(name) ? std::optional(f.at(name)) : std::nullopt;
                        };
                        const auto now = version(o.AtFailure);
                        EXPECT_TRUE(now == version(prev) || now == version(next))
                            << name << " right after the failure (key " << o.FailedKey
                            << ") is neither as before that key nor as after it";
                    }
                }
                for (const auto& [name, bytes] : o.After) {
                    const bool old = before.contains(name) && before.at(name) == bytes;
                    const bool fresh = clean.After.contains(name) && clean.After.at(name) == bytes;
                    EXPECT_TRUE(old || fresh) << name << " is neither its old nor its new version";
                }
                if (o.Exit == -3) continue;  // refused at the start: nothing was written
                EXPECT_EQ(o.Exit, 0);
                for (const char* name : kept)
                    EXPECT_EQ(o.After.contains(name) ? o.After.at(name) : "", clean.After.at(name))
                        << name;
            }
        }
    }
    EXPECT_GT(runs, 0);
}

}  // namespace
}  // namespace teskalo
