/*
 * Checks how one setting text, a model number with an optional device after a colon, becomes a rig
 * target or a refusal, through a table of values. Unset and empty both mean no target and no
 * error.
 */
#include "platform/hamlib/hamlib_config.h"

#include <gtest/gtest.h>

namespace teskalo {
namespace {

TEST(HamlibSetting, ModelAndDevice) {
    struct Case {
        const char* Value;
        bool Set;
        int Model;
        const char* Device;
        bool Refused;
    };
    // The first colon ends the model, so "2:localhost:4532" gives model 2 and device
    // "localhost:4532". Model 0 and a number of seven digits are refused.
    const Case cases[] = {
        {nullptr, false, 0, "", false},
        {"", false, 0, "", false},
        {"1", true, 1, "", false},
        {"2:localhost:4532", true, 2, "localhost:4532", false},
        {"3073:/dev/ttyUSB0", true, 3073, "/dev/ttyUSB0", false},
        {"dummy", false, 0, "", true},
        {"0", false, 0, "", true},
        {":4532", false, 0, "", true},
        {"2x:localhost", false, 0, "", true},
        {"1234567", false, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value ? c.Value : "(unset)");
        HamlibSetting s = ParseHamlibSetting("TESKALO_RIG", c.Value);
        ASSERT_EQ(s.Target.has_value(), c.Set);
        if (c.Set) {
            EXPECT_EQ(s.Target->Model, c.Model);
            EXPECT_EQ(s.Target->Device, c.Device);
        }
        EXPECT_EQ(!s.Error.empty(), c.Refused) << s.Error;
        // The message must start with the setting's name, which tells the reader what to correct.
        if (c.Refused) {
            EXPECT_EQ(s.Error.rfind("TESKALO_RIG: ", 0), 0u) << s.Error;
        }
    }
}

}  // namespace
}  // namespace teskalo
