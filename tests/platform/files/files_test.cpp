#include "platform/files/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "platform/files/runtime_error.h"
#include "support/fault_file_ops.h"
#include "support/harness.h"

namespace teskalo::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives nullopt and an empty one gives "", which tells a missing file
// from the one CreateEmptyIfMissing makes.
std::optional<std::string> Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every name in the directory and its subdirectories, sorted.
std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        names.push_back(fs::relative(e.path(), dir).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each letter becomes a record of 56 bytes, so "ABC" is 168 bytes with B at offset 56 and C at
// 112.
std::string Records(const std::string& letters) {
    std::string s;
    for (char c : letters) s += std::string(56, c);
    return s;
}

// One write of Files: the state before it, the write, and what the file
// (`checked`, relative to the directory) holds once it is done.
struct WriteCase {
    const char* Name;
    std::function<void(const std::string& dir)> Before;
    std::function<void(const Files&)> Write;
    const char* Checked;
    std::optional<std::string> Old;  // nullopt: no file before
    std::string New;
};

// Built once and shared by the tests that loop over it. The last case asks for a name with a
// trailing blank and expects the file without it.
const std::vector<WriteCase>& WriteCases() {
    static const std::vector<WriteCase> cases = {
        {"record rewritten in place",
         [](const std::string& d) { Put(d + "/A.144", Records("ABC")); },
         [](const Files& f) { f.WriteAt("A.144", 56, Records("X")); }, "A.144", Records("ABC"),
         Records("AXC")},
        {"record added at the end", [](const std::string& d) { Put(d + "/A.144", Records("AB")); },
         [](const Files& f) { f.WriteAt("A.144", 112, Records("Y")); }, "A.144", Records("AB"),
         Records("ABY")},
        {"first record of a new file", [](const std::string&) {},
         [](const Files& f) { f.WriteAt("A.144", 0, Records("Z")); }, "A.144", std::nullopt,
         Records("Z")},
        {"lines appended", [](const std::string& d) { Put(d + "/A.ADI", "HEAD\r\n"); },
         [](const Files& f) { f.Append("A.ADI", "one\r\ntwo\r\n"); }, "A.ADI",
         std::string("HEAD\r\n"), "HEAD\r\none\r\ntwo\r\n"},
        {"lines appended to a new file", [](const std::string&) {},
         [](const Files& f) { f.Append("A.ADI", "one\r\n"); }, "A.ADI", std::nullopt, "one\r\n"},
        {"file rewritten",
         [](const std::string& d) {
             Put(d + "/A.PAR", "old\r\n");
             chmod((d + "/A.PAR").c_str(), 0640);
         },
         [](const Files& f) { f.WriteWhole("A.PAR", "new\r\nlines\r\n"); }, "A.PAR",
         std::string("old\r\n"), "new\r\nlines\r\n"},
        {"new file written whole", [](const std::string&) {},
         [](const Files& f) { f.WriteWhole("A.PAR", "new\r\n"); }, "A.PAR", std::nullopt,
         "new\r\n"},
        {"file rewritten through a link",
         [](const std::string& d) {
             // The content is checked at the target: a write that replaced the link itself would
             // leave the old lines in real/A.PAR and fail.
             fs::create_directory(d + "/real");
             Put(d + "/real/A.PAR", "old\r\n");
             fs::create_symlink("real/A.PAR", d + "/A.PAR");
         },
         [](const Files& f) { f.WriteWhole("A.PAR", "new\r\n"); }, "real/A.PAR",
         std::string("old\r\n"), "new\r\n"},
        {"empty file created", [](const std::string&) {},
         [](const Files& f) { f.CreateEmptyIfMissing("A.50 "); }, "A.50", std::nullopt, ""},
    };
    return cases;
}

struct Outcome {
    std::optional<std::string> Checked;
    std::vector<std::string> Names;
    std::optional<RuntimeError> Error;
    mode_t Mode = 0;
};

// Everything is copied into the Outcome while the TempDir still exists. Only a RuntimeError counts
// as a result; another exception leaves the function and fails the test.
Outcome RunWrite(const WriteCase& c, FileOps& ops) {
    TempDir dir;
    c.Before(dir.Path());
    Files files(dir.Path(), ops);
    Outcome out;
    try {
        c.Write(files);
    } catch (const RuntimeError& e) {
        out.Error = e;
    }
    const std::string checked = dir.Path() + "/" + c.Checked;
    out.Checked = Contents(checked);
    out.Names = Names(dir.Path());
    struct stat st {};
    // Mode stays 0 where the file is missing; the mask drops the file type and keeps the
    // permission bits.
    if (stat(checked.c_str(), &st) == 0) out.Mode = st.st_mode & 07777;
    return out;
}

std::vector<std::string> NamesBefore(const WriteCase& c) {
    TempDir dir;
    c.Before(dir.Path());
    return Names(dir.Path());
}

TEST(Files, EveryWriteSucceedsWithoutFaults) {
    for (const WriteCase& c : WriteCases()) {
        SCOPED_TRACE(c.Name);
        FaultFileOps ops;
        Outcome out = RunWrite(c, ops);
        EXPECT_FALSE(out.Error) << out.Error->what();
        EXPECT_EQ(out.Checked, c.New);
    }
}

// Each step of each write fails in turn with each error of a full or failing
// disk: the file is then the old version or the new one, never a mixture, the
// error is the one that happened, and no temporary file is left behind.
TEST(Files, AFailureAtAnyStepLeavesTheOldFileOrTheNew) {
    for (const WriteCase& c : WriteCases()) {
        FaultFileOps counting;
        // The undisturbed run gives the number of calls to fail, and the names and mode that a
        // completed write must show.
        const Outcome clean = RunWrite(c, counting);
        const std::vector<std::string> before = NamesBefore(c);
        for (size_t op = 0; op < kFileOpCount; ++op) {
            const FileOp fileOp = static_cast<FileOp>(op);
            // A case with two Write calls is thus run six times for that operation, once per call
            // and error.
            for (int n = 1; n <= counting.Calls(fileOp); ++n)
                for (int err : {ENOSPC, EIO, EFBIG}) {
                    SCOPED_TRACE(std::string(c.Name) + ": " + FileOpName(fileOp) + " #" +
                                 std::to_string(n) + " fails with " + std::to_string(err));
                    FaultFileOps ops;
                    ops.FailCall(fileOp, n, err);
                    Outcome out = RunWrite(c, ops);
                    // The run should match the counted one up to call n, so a fault that did not
                    // strike means nothing was tested.
                    ASSERT_TRUE(ops.Failed());
                    EXPECT_TRUE(out.Checked == c.Old || out.Checked == c.New)
                        << "holds " << out.Checked.value_or("(none)").size() << " bytes";
                    // An error does not tell which version is there, since a directory sync can
                    // fail after the rename. Without an error only the new content will do.
                    if (out.Error) {
                        EXPECT_EQ(out.Error->Code(), err);
                    } else {
                        EXPECT_EQ(out.Checked, c.New);
                    }
                    EXPECT_EQ(out.Names, out.Checked == c.New ? clean.Names : before);
                    if (out.Checked == c.New) {
                        EXPECT_EQ(out.Mode, clean.Mode);
                    }
                }
        }
    }
}

TEST(Files, ShortWritesAreCarriedOn) {
    for (const WriteCase& c : WriteCases()) {
        FaultFileOps counting;
        RunWrite(c, counting);
        // These two return a byte count that can fall short; the rest must follow in a further
        // call, with no error for the caller.
        for (FileOp op : {FileOp::Write, FileOp::PWrite})
            for (int n = 1; n <= counting.Calls(op); ++n) {
                SCOPED_TRACE(std::string(c.Name) + ": short " + FileOpName(op));
                FaultFileOps ops;
                ops.ShortenCall(op, n);
                Outcome out = RunWrite(c, ops);
                EXPECT_FALSE(out.Error);
                EXPECT_EQ(out.Checked, c.New);
            }
    }
}

// The kernel's own short write at the file-size limit, then EFBIG.
TEST(Files, AWritePastTheFileSizeLimitIsUndone) {
    TempDir dir;
    const std::string path = dir.Path() + "/A.144";
    Put(path, Records("AB"));
    struct sigaction savedAction {};
    sigaction(SIGXFSZ, nullptr, &savedAction);
    // By default SIGXFSZ ends the process; when it is ignored, the write returns EFBIG instead.
    IgnoreFileSizeSignal();
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    // The file has 112 bytes and a third record would end at 168, so 38 bytes fit before the
    // kernel refuses; those must be taken back. A whole rewrite of 168 bytes hits the limit too.
    // Lowering only the soft limit allows it to be raised again without privilege.
    limit.rlim_cur = 150;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);

    Files files(dir.Path());
    const std::vector<std::function<void()>> writes = {
        [&] { files.WriteAt("A.144", 112, Records("C")); },
        [&] { files.Append("A.144", Records("C")); },
        [&] { files.WriteWhole("A.144", Records("XYZ")); },
    };
    // Each write adds its error code and then 0 if the file is still the old one, or -1 if not. A
    // write that does not throw adds no code, so the list comes out short.
    std::vector<int> errors;
    for (const auto& write : writes) {
        try {
            write();
        } catch (const RuntimeError& e) {
            errors.push_back(e.Code());
        }
        errors.push_back(Contents(path) == Records("AB") ? 0 : -1);
    }
    // Restored before the expectations, as the limit and the signal action hold for the whole
    // process, test output included.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &savedAction, nullptr);
    EXPECT_EQ(errors, (std::vector<int>{EFBIG, 0, EFBIG, 0, EFBIG, 0}));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"A.144"});
}

TEST(Files, ARewriteKeepsModeGroupOwnerAndTheLink) {
    TempDir dir;
    fs::create_directory(dir.Path() + "/real");
    const std::string target = dir.Path() + "/real/A.PAR";
    Put(target, "old\r\n");
    ASSERT_EQ(chmod(target.c_str(), 0604), 0);
    const bool root = geteuid() == 0;
    // Only root may give a file away; for another user the comparison below is with the ids the
    // file already has.
    if (root) {
        ASSERT_EQ(chown(target.c_str(), 1234, 2345), 0);
    }
    fs::create_symlink("real/A.PAR", dir.Path() + "/A.PAR");
    struct stat before {};
    ASSERT_EQ(stat(target.c_str(), &before), 0);

    Files(dir.Path()).WriteWhole("A.PAR", "new\r\n");

    EXPECT_TRUE(fs::is_symlink(dir.Path() + "/A.PAR"));
    EXPECT_EQ(Contents(target), "new\r\n");
    struct stat after {};
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file renamed into place
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_uid, before.st_uid);
}

TEST(Files, AFileWithoutWritePermissionIsNotReplaced) {
    TempDir dir;
    Files files(dir.Path());
    const std::string path = dir.Path() + "/A.144";
    Put(path, Records("AB"));
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // A rename needs write permission on the directory, not on the file, so WriteWhole could
    // replace a read-only file unless it checks the file first.
    const std::vector<std::function<void()>> writes = {
        [&] { files.WriteWhole("A.144", Records("X")); },
        [&] { files.WriteAt("A.144", 0, Records("X")); },
        [&] { files.Append("A.144", Records("X")); },
    };
    for (const auto& write : writes) {
        try {
            write();
            ADD_FAILURE() << "written";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Code(), EACCES);
            EXPECT_EQ(e.File(), "A.144");
        }
        EXPECT_EQ(Contents(path), Records("AB"));
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"A.144"});
    }
}

// A rename and a new file reach the disk only with their directory.
TEST(Files, TheDirectoryIsSyncedAfterARenameOrANewFile) {
    struct Case {
        const char* Name;
        std::function<void(const Files&)> Write;
        bool Synced;
    };
    const std::vector<Case> cases = {
        {"rewrite", [](const Files& f) { f.WriteWhole("OLD", "x"); }, true},
        {"new file", [](const Files& f) { f.CreateEmptyIfMissing("NEW"); }, true},
        {"existing file", [](const Files& f) { f.CreateEmptyIfMissing("OLD"); }, false},
        {"record of a new file", [](const Files& f) { f.WriteAt("NEW", 0, "x"); }, true},
        {"record of a file", [](const Files& f) { f.WriteAt("OLD", 0, "x"); }, false},
        {"append to a new file", [](const Files& f) { f.Append("NEW", "x"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        Put(dir.Path() + "/OLD", "old");
        FaultFileOps ops;
        c.Write(Files(dir.Path(), ops));
        const auto& log = ops.Log();
        if (!c.Synced) {
            EXPECT_EQ(ops.Calls(FileOp::SyncDirectory), 0);
            continue;
        }
        ASSERT_EQ(ops.SyncedDirectories(), std::vector<std::string>{dir.Path()});
        // Last, after the rename and after the file's own fsync.
        auto sync = std::find(log.begin(), log.end(), FileOp::SyncDirectory);
        // The search from the sync to the end must find nothing, and the search up to it must find
        // an fsync: a name that reached the disk before its data could lead to an incomplete file
        // after a crash.
        EXPECT_EQ(std::find(sync, log.end(), FileOp::Rename), log.end());
        EXPECT_EQ(std::find(sync, log.end(), FileOp::Fsync), log.end());
        EXPECT_NE(std::find(log.begin(), sync, FileOp::Fsync), sync);
    }
}

TEST(Files, TheWriteCheckReportsTheDirectoryAndTheRoom) {
    TempDir dir;
    {
        FaultFileOps ops;
        // The bound is inclusive: exactly kContestRoomBytes is enough, and one byte less, further
        // down, is not.
        ops.FreeBytes = kContestRoomBytes;
        WriteCheck check = Files(dir.Path(), ops).CheckWritable();
        EXPECT_TRUE(check.Ok());
        EXPECT_EQ(check.FreeBytes, kContestRoomBytes);
        EXPECT_TRUE(Names(dir.Path()).empty());  // the probe file is gone
    }
    {
        FaultFileOps ops;
        // The first attempt to make the probe file fails, as on a read-only file system, and the
        // check reports the error instead of throwing.
        ops.FailCall(FileOp::MakeTemp, 1, EROFS);
        WriteCheck check = Files(dir.Path(), ops).CheckWritable();
        EXPECT_FALSE(check.DirectoryWritable);
        EXPECT_EQ(check.DirectoryError, EROFS);
        EXPECT_FALSE(check.Ok());
    }
    {
        FaultFileOps ops;
        ops.FreeBytes = kContestRoomBytes - 1;
        WriteCheck check = Files(dir.Path(), ops).CheckWritable();
        EXPECT_TRUE(check.DirectoryWritable);
        EXPECT_FALSE(check.EnoughRoom);
    }
    {
        FaultFileOps ops;
        // The file size limit is reported beside the free space, and with 4096 bytes allowed the
        // answer must be that there is not enough room.
        ops.SizeLimit = 4096;
        WriteCheck check = Files(dir.Path(), ops).CheckWritable();
        EXPECT_EQ(check.FileSizeLimit, 4096u);
        EXPECT_FALSE(check.EnoughRoom);
    }
}

}  // namespace
}  // namespace teskalo::test
