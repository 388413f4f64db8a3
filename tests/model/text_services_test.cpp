#include "model/text_services.h"

#include <gtest/gtest.h>

namespace teskalo {
namespace {

TEST(TextServices, RemoveCharAndUpperAscii) {
    EXPECT_EQ(RemoveChar("QB 1CD", ' '), "QB1CD");
    EXPECT_EQ(RemoveChar("  ", ' '), "");
    EXPECT_EQ(UpperAscii("qb1cd/p"), "QB1CD/P");
    // CP437 letters above 127 (here a-umlaut, 132) are not ASCII and stay.
    EXPECT_EQ(UpperAscii("\x84z"), "\x84Z");
}

}  // namespace
}  // namespace teskalo
