/*
 * Checks how text is made fit for output under a given LC_CTYPE locale: bytes that form no
 * printable character there become \xNN, and characters the locale lacks become a question mark.
 * The locale belongs to the whole process, so each test switches it through a scope guard that
 * puts the former one back.
 */
#include "platform/text/printable_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace teskalo {
namespace {

// Runs the body under a character-type locale, restoring the one before.
class LocaleScope {
  public:
    // setlocale may reuse the storage behind the name it returns, so the old name is copied before
    // the switch.
    explicit LocaleScope(const char* name) : old_(std::setlocale(LC_CTYPE, nullptr)) {
        ok_ = std::setlocale(LC_CTYPE, name) != nullptr;
    }
    ~LocaleScope() { std::setlocale(LC_CTYPE, old_.c_str()); }
    bool Ok() const { return ok_; }

  private:
    std::string old_;
    bool ok_ = false;
};

TEST(PrintableText, ArgumentsKeepTheLocalesLettersAndShowEverythingElseAsHex) {
    struct Case {
        const char* Name;
        std::string Bytes;
        std::string Utf8, C;
    };
    const Case cases[] = {
        {"plain", "APRIL", "APRIL", "APRIL"},
        {"terminal command", "A\x1b[2JB", "A\\x1b[2JB", "A\\x1b[2JB"},
        {"controls", std::string("a\tb\x7f\0c", 6), "a\\x09b\\x7f\\x00c", "a\\x09b\\x7f\\x00c"},
        {"UTF-8 letters", "gr\xc3\xb6\xc3\x9f", "gr\xc3\xb6\xc3\x9f", "gr\\xc3\\xb6\\xc3\\x9f"},
        {"C1 CSI as UTF-8", "x\xc2\x9b", "x\\xc2\\x9b", "x\\xc2\\x9b"},
        {"no UTF-8", "x\x9b\xff", "x\\x9b\\xff", "x\\x9b\\xff"},
        {"cut UTF-8", "x\xe2\x95", "x\\xe2\\x95", "x\\xe2\\x95"},
    };
    LocaleScope utf8("C.UTF-8");
    ASSERT_TRUE(utf8.Ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PrintableArgument(c.Bytes), c.Utf8);
    }
    // Destroyed before utf8, so the locales unwind in reverse: first back to C.UTF-8, then to the
    // one before the test.
    LocaleScope ascii("C");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PrintableArgument(c.Bytes), c.C);
    }
}

TEST(PrintableText, LocaleTextFallsBackWhereTheLocaleHasNoCharacter) {
    {
        LocaleScope utf8("C.UTF-8");
        ASSERT_TRUE(utf8.Ok());
        EXPECT_EQ(LocaleText(U"3.4ß"), "3.4\xc3\x9f");
    }
    LocaleScope ascii("C");
    EXPECT_EQ(LocaleText(U"3.4ß"), "3.4?");
    // Split in two because a hex escape takes in every hex digit after it: \x9bb would be one
    // character.
    EXPECT_EQ(LocaleText(U"a\x9b"
                         U"b"),
              "a?b");
}

}  // namespace
}  // namespace teskalo
