#include "platform/escaped_text.h"

#include <gtest/gtest.h>

namespace teskalo::test {
namespace {

TEST(EscapedText, OnlyPrintableAsciiGoesThroughAsItIs) {
    struct Case {
        std::string In, Out;
    };
    const Case cases[] = {
        {"APRIL", "APRIL"},
        {"a b~", "a b~"},
        {"\x1b[2J", "\\x1b[2J"},
        {std::string("x\0y", 3), "x\\x00y"},
        {"\r\n\t\x7f", "\\x0d\\x0a\\x09\\x7f"},
        {"\xc3\x9f", "\\xc3\\x9f"},
        {"\\x1b", "\\\\x1b"},  // a written-out escape cannot pass for a real one
    };
    for (const Case& c : cases) EXPECT_EQ(EscapedText(c.In), c.Out) << c.Out;
}

}  // namespace
}  // namespace teskalo::test
