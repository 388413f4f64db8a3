/*
 * Loads shared objects through OpenModule from real directories and checks the ModuleEntry it
 * returns, whose Address is null in each failure tried here, with the reason in Error. The
 * loadable module and the one lacking a dependency come from kFixtures, while temporary
 * directories act as empty or misleading places earlier in the search list.
 */
#include "platform/plugins/module_loader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/harness.h"

namespace teskalo {
namespace {

const std::string kFixtures = std::string(TESKALO_BINARY_DIR) + "/fixtures/modules";
using Entry = int (*)();

TEST(OpenModule, TheFirstDirectoryHoldingTheModuleIsUsed) {
    test::TempDir empty;
    const ModuleEntry e =
        OpenModule("teskalo-fixture-good.so", "teskalo_fixture_entry", {empty.Path(), kFixtures});
    // Stops the test before the call below could go through a null address.
    ASSERT_NE(e.Address, nullptr) << e.Error;
    EXPECT_EQ(reinterpret_cast<Entry>(e.Address)(), 42);
}

TEST(OpenModule, FailuresGiveTheLoadersReason) {
    test::TempDir other;
    // The unnamed stream is destroyed at the end of this statement, so the text is flushed and the
    // file closed before OpenModule gets to it.
    std::ofstream(other.Path() + "/teskalo-fixture-good.so") << "not a shared object\n";
    test::TempDir empty;
    struct Case {
        const char* Name;
        std::string File;
        const char* Entry;
        std::vector<std::string> Dirs;
        std::string Expected;  // a part of the error
    } cases[] = {
        {"a library the module needs is missing",
         "teskalo-fixture-needs-absent.so",
         "teskalo_fixture_entry",
         {kFixtures},
         "libteskalo-absent.so.1: cannot open shared object file"},
        // The first file found is used, even when a later directory holds a good one.
        {"not a shared object",
         "teskalo-fixture-good.so",
         "teskalo_fixture_entry",
         {other.Path(), kFixtures},
         other.Path() + "/teskalo-fixture-good.so: "},
        {"no entry point",
         "teskalo-fixture-good.so",
         "teskalo_no_such_entry",
         {kFixtures},
         "undefined symbol: teskalo_no_such_entry"},
        {"nowhere",
         "teskalo-fixture-none.so",
         "teskalo_fixture_entry",
         {empty.Path(), kFixtures},
         "teskalo-fixture-none.so not found in " + empty.Path() + ", " + kFixtures},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const ModuleEntry e = OpenModule(c.File, c.Entry, c.Dirs);
        EXPECT_EQ(e.Address, nullptr);
        EXPECT_NE(e.Error.find(c.Expected), std::string::npos) << e.Error;
    }
}

}  // namespace
}  // namespace teskalo
