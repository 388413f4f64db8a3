/*
 * Turns one environment value into a model and device, an error text, or neither.
 */
#include "platform/hamlib/hamlib_config.h"

#include <algorithm>

namespace teskalo {

HamlibSetting ParseHamlibSetting(const char* name, const char* value) {
    HamlibSetting s;
    if (!value || !*value) return s;
    std::string text(value);
    size_t colon = text.find(':');
    std::string model = text.substr(0, colon);
    // Six digits at most keep std::stoi within int: "999999" passes, "1234567" and "-1" are
    // refused.
    bool digits =
        !model.empty() && model.size() <= 6 &&
        std::all_of(model.begin(), model.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || std::stoi(model) == 0) {
        s.Error = std::string(name) + ": no model number in \"" + text + "\"";
        return s;
    }
    HamlibTarget t;
    t.Model = std::stoi(model);
    // "2:" leaves Device empty, just as "2" does.
    if (colon != std::string::npos) t.Device = text.substr(colon + 1);
    s.Target = t;
    return s;
}

}  // namespace teskalo
