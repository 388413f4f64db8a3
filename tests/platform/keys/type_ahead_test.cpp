#include "platform/keys/type_ahead.h"

#include <gtest/gtest.h>

namespace teskalo {
namespace {

TEST(TypeAhead, KeysWaitWhileTheScreenIsHiddenButEscStopsAtOnce) {
    TypeAhead keys;
    int stops = 0;
    keys.SetStopHook([&] { ++stops; });
    keys.Add(Char('Q'), true);
    keys.Add(Char(key::kEsc), true);
    keys.Add(Ext(key::kAltX), true);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(keys.Ready(true));
    EXPECT_EQ(keys.Take(true), std::nullopt);
    // Shown again: the keys in the order typed, the Esc no more.
    EXPECT_EQ(keys.Take(false), Char('Q'));
    EXPECT_EQ(keys.Take(false), Ext(key::kAltX));
    EXPECT_EQ(keys.Take(false), std::nullopt);
    // With the screen shown Esc is an ordinary key for the editors.
    keys.Add(Char(key::kEsc), false);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(keys.Take(false), Char(key::kEsc));
}

TEST(TypeAhead, KeepsTheFirstKeysWhenFull) {
    TypeAhead keys;
    for (size_t i = 0; i < TypeAhead::kCapacity + 10; ++i)
        keys.Add(Char(static_cast<uint8_t>('A' + i % 26)), true);
    size_t taken = 0;
    while (std::optional<PcKey> k = keys.Take(false)) {
        EXPECT_EQ(*k, Char(static_cast<uint8_t>('A' + taken % 26)));
        ++taken;
    }
    EXPECT_EQ(taken, TypeAhead::kCapacity);
}

}  // namespace
}  // namespace teskalo
