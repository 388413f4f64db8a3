// The match test of the Alt-S log search.

#include "database/log_search.h"

#include <gtest/gtest.h>

#include "database/band_log.h"
#include "support/harness.h"

namespace teskalo {
namespace {

TEST(MatchesSearch, NumberWithoutSpacesOrAPieceOfCallOrLocator) {
    test::Harness h;
    AllocateLogbook(h.Ctx);
    QsoRecord& r = h.Ctx.Log.Slot(12);  // numbered "  12"
    r.Call = "Q7ABC";
    r.Loc = "JO59JW";
    struct Case {
        const char* Text;
        bool Match;
    } cases[] = {
        {"12", true},      {"  12", false},  // the number's blanks are not searched
        {"1", false},      {"7AB", true},   {"JO59", true}, {"59JW", true},
        {"Q7ABCD", false}, {"jo59", false},  // the search text is upper case already
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(MatchesSearch(h.Ctx, 12, c.Text), c.Match);
    }
}

}  // namespace
}  // namespace teskalo
