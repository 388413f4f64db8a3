// The Alt-S log search on a log typed through the real entry loop.

#include "app/log_search_view.h"

#include <gtest/gtest.h>

#include "app/entry_loop.h"
#include "app/startup.h"
#include "platform/files/runtime_error.h"
#include "support/harness.h"
#include "support/running_station.h"

namespace teskalo {
namespace {

using test::Harness;
using test::ScriptExhausted;

// Contacts 1..13; contact 3 has "12" in its call, contact 5 in its locator.
struct SearchLogStation : test::RunningStation {
    SearchLogStation() {
        for (int n = 1; n <= 13; ++n) {
            std::string call = n == 3 ? "Q12AB" : std::string("Q").append(std::to_string(n)) + "XX";
            std::string loc = n == 5 ? "JO12AB" : (n % 2 ? "JO59JW" : "KO01AA");
            Contact(call, loc);
        }
    }
    // The triangle after the call on the window line of the current contact.
    bool Marked() const {
        const std::string call = Ctx.Log.Slot(Ctx.Log.CurrentQso).Call.Str();
        const int col = 15 + static_cast<int>(call.size());
        const int row = 9 + Ctx.Log.CurrentRow;
        return CharAt(col, row) == 17 && (AttrAt(col, row) & 0x0F) == 13;
    }
};

TEST(LogSearch, StopsAtEachEarlierMatchOfNumberCallOrLocator) {
    struct Case {
        int Keys;  // keys pressed at the matches before the script ends
        int Stop;
    };
    for (const Case c : {Case{0, 12}, Case{1, 5}, Case{2, 3}}) {
        SCOPED_TRACE(c.Keys);
        SearchLogStation s;
        s.Keys.Ext(key::kAltS).Type("12").Enter();
        for (int i = 0; i < c.Keys; ++i) s.Keys.Type(" ");
        s.Run();
        EXPECT_EQ(s.Ctx.Log.CurrentQso, c.Stop);
        EXPECT_TRUE(s.Marked());
        EXPECT_EQ(s.Ctx.Db.LogSearchText, "12");
    }
}

TEST(LogSearch, WithoutMatchStepsBackToContactOne) {
    SearchLogStation s;
    s.Keys.Ext(key::kAltS).Type("x1").Enter();
    s.Run();
    EXPECT_EQ(s.Ctx.Log.CurrentQso, 1);
    EXPECT_EQ(s.Ctx.Log.CurrentRow, 1);
    EXPECT_EQ(s.Row(10, 5, 8), "   1");
    EXPECT_EQ(s.Ctx.Con.GetCursorShape(), CursorShape::Hidden);  // waiting for the key
}

TEST(LogSearch, EscLeavesTheMatchCurrent) {
    SearchLogStation s;
    s.Keys.Ext(key::kAltS).Type("jo59").Enter().Type(" ").Esc().Pause(1).Type("Q");
    s.Run();
    // 13, 11 are the latest JO59 contacts: Esc at 11 keeps it, and its CALL field is edited.
    EXPECT_EQ(s.Ctx.Log.CurrentQso, 11);
    EXPECT_TRUE(s.Marked() || s.Ctx.Log.Current().Call.Str().rfind("Q", 0) == 0);
    EXPECT_EQ(s.Ctx.Log.Current().Call.Str(), "Q11XX");
    EXPECT_NE(s.Ctx.Con.GetCursorShape(), CursorShape::Hidden);
}

TEST(LogSearch, OnContactOneOnlyWaitsForAKey) {
    Harness h;
    h.WriteFile("APRIL.PAR", test::ParameterFileText("QA1AB", "JO59JW"));
    h.Keys.Esc().Pause(1).Esc().Ext(key::kAltS).Type("Q").Enter().Type("x");
    try {
        StartUp(h.Ctx, std::string("APRIL"));
        RunEntryLoop(h.Ctx);
    } catch (const ScriptExhausted&) {
    }
    EXPECT_EQ(h.Keys.Remaining(), 0u);
    EXPECT_EQ(h.Ctx.Log.CurrentQso, 1);
    EXPECT_EQ(h.Ctx.Log.Current().Call.Str(), "");  // the key was the search's, not typed
}

}  // namespace
}  // namespace teskalo
