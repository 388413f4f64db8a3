// The text files beside the log load in one pass: a file grown to 200,000
// lines (a log kept for years, a runaway writer) must not hold up the start.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "database/contact_extras_file.h"
#include "database/settings_file.h"
#include "net/net_cache.h"
#include "net/net_outbox.h"
#include "support/harness.h"

namespace teskalo {
namespace {

constexpr int kLines = 200000;
// Generous, so that a loaded machine passes; a load that searches what it has
// read for every line takes tens of seconds here, minutes under a sanitizer.
// An unoptimised sanitizer build parses each network line some twenty times
// slower than a release build, in one pass all the same.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double kLimitSeconds = 12.0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr double kLimitSeconds = 12.0;
#else
constexpr double kLimitSeconds = 3.0;
#endif
#else
constexpr double kLimitSeconds = 3.0;
#endif

NetValue Value(int i) {
    NetValue v;
    v.Id = 0xabc;
    v.StoredAt = 1766512345;
    v.Record[0] = static_cast<uint8_t>(i);
    return v;
}

// Each line a different contact or key: the case where a search per line costs most.
std::string SettingsText() {
    std::string text = "SERIAL=ON\r\n";
    for (int i = 0; i < kLines; ++i) text += "KEY" + std::to_string(i) + "=value\r\n";
    return text;
}

std::string ExtrasText() {
    static const char* const kFiles[] = {"50", "144", "432", "~MI"};
    std::string text;
    for (int i = 0; i < kLines; ++i)
        text += std::string("file=") + kFiles[i % 4] + " nr=" + std::to_string(i / 4 + 1) +
                " rcvd=12 later=x\r\n";
    return text;
}

std::string OutboxText() {
    std::string text;
    for (int i = 0; i < kLines; ++i)
        text += FormatEntryLine(FormatNetKey({"A", i % 10 + 1, i % 9999 + 1}),
                                FormatNetValue(Value(i))) +
                "\r\n";
    return text;
}

std::string CacheText() {
    std::string text = "teskalo-net v=1 id=0000000000001234\r\n";
    for (int i = 0; i < kLines; ++i) {
        // appended, not "P" + ...: GCC 12 warns falsely of overlap
        const NetKey key{std::string("P").append(std::to_string(i / 10000)), i % 10 + 1,
                         (i / 10) % 1000 + 1};
        text += FormatEntryLine(FormatNetKey(key), FormatNetValue(Value(i))) + "\r\n";
    }
    return text;
}

TEST(LargeFiles, EachLoaderReads200000LinesWithinTheLimit) {
    struct Case {
        const char* Name;
        const char* File;
        std::function<std::string()> Text;
        // Loads the file and returns how many entries it kept.
        std::function<size_t(const Files&)> Load;
        size_t Expected;
    };
    const Case cases[] = {
        {"settings", "APRIL.SET", SettingsText,
         [](const Files& f) {
             const LogSettingsLoad load = ReadLogSettings(f, "APRIL");
             EXPECT_TRUE(load.Messages.empty());
             return load.Settings.OtherLines.size();
         },
         kLines},
        {"extras", "APRIL.QSX", ExtrasText,
         [](const Files& f) {
             const ContactExtrasLoad load = ReadContactExtras(f, "APRIL");
             EXPECT_TRUE(load.Messages.empty());
             return load.Extras.ByContact.size();
         },
         kLines},
        {"outbox", "APRIL.OUT", OutboxText,
         [](const Files& f) {
             NetOutbox box(f, "APRIL.OUT");
             EXPECT_TRUE(box.Load().empty());
             return box.Size();
         },
         kLines},
        {"cache", "APRIL.NET", CacheText,
         [](const Files& f) {
             const NetCacheContents c = LoadNetCache(f, "APRIL.NET", "A");
             EXPECT_TRUE(c.Messages.empty());
             return c.Contacts.size();
         },
         kLines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TempDir dir;
        Files disk(dir.Path());
        disk.WriteWhole(c.File, c.Text());
        const auto start = std::chrono::steady_clock::now();
        const size_t kept = c.Load(disk);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(kept, c.Expected);
        EXPECT_LT(took.count(), kLimitSeconds);
        RecordProperty(std::string(c.Name) + "_seconds", std::to_string(took.count()));
        std::printf("%s: %d lines loaded in %.3f s\n", c.Name, kLines, took.count());
    }
}

}  // namespace
}  // namespace teskalo
