#include "platform/keys/keyboard.h"

#include <gtest/gtest.h>

#include "support/script_keyboard.h"

namespace teskalo {
namespace {

using namespace key;

// The stop key reaches the hook however it is read, a key thrown away with
// the type-ahead included; other keys never do, and the key itself still
// reaches the screen that reads it.
TEST(Keyboard, EveryStopKeyReachesTheStopHook) {
    test::ScriptKeyboard keys;
    int calls = 0;
    keys.SetStopKeyHook([&calls] { return ++calls == 1; });  // sending only at the first
    keys.Type("a").Esc().Esc().Ext(kF1).Esc().Type("b");

    EXPECT_EQ(keys.Read(), Char('a'));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(keys.LastKeyStoppedSending());
    EXPECT_EQ(keys.Read(), Char(kEsc));
    EXPECT_TRUE(keys.LastKeyStoppedSending());
    EXPECT_EQ(keys.Read(), Char(kEsc));
    EXPECT_FALSE(keys.LastKeyStoppedSending());  // nothing was going out any more
    keys.FlushKeys();
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(keys.KeyPressed());
}

}  // namespace
}  // namespace teskalo
