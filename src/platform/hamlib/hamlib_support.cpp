#include "platform/hamlib/hamlib_support.h"

#include <hamlib/rig.h>

#include <cstdlib>

namespace teskalo {
namespace {

int Silent(enum rig_debug_level_e, rig_ptr_t, const char*, va_list) {
    return 0;
}

}  // namespace

HamlibGate::HamlibGate() {
    rig_set_debug(RIG_DEBUG_NONE);
    // The level alone is not enough: some messages of rig_open are written
    // whatever it is, but all of them go through the callback.
    rig_set_debug_callback(Silent, nullptr);
}

std::string HamlibErrorText(int code) {
    std::string text = rigerror2(-std::abs(code));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace teskalo
