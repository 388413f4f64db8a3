/*
 * Feeds terminal type names to TerminalProblem, which answers with an empty string for a usable
 * one and a one-line message otherwise.
 */
#include "platform/term/terminal_check.h"

#include <gtest/gtest.h>

namespace teskalo::test {
namespace {

TEST(TerminalCheck, NamesWhatIsWrongWithTheTerminalType) {
    struct Case {
        const char* Term;
        const char* Problem;  // part of the message; nullptr: usable
    };
    // The ESC in the fifth name must come back as the four characters \x1b, or printing the
    // message would itself clear the screen.
    const Case cases[] = {
        {nullptr, "TERM is not set"},
        {"", "TERM is not set"},
        {"no-such-terminal", "'no-such-terminal' is unknown"},
        {"dumb", "'dumb' cannot move the cursor"},
        {"bad\x1b[2J", "'bad\\x1b[2J' is unknown"},
        {"xterm", nullptr},
        {"linux", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Term ? c.Term : "(unset)");
        const std::string problem = TerminalProblem(c.Term);
        if (!c.Problem) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(c.Problem), std::string::npos) << problem;
            EXPECT_EQ(problem.find('\n'), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace teskalo::test
