#include <string>

#include "scoring/scoring.h"

namespace teskalo {

// "/" designators: a prefix separator (positions 2..4) is dropped on its own so
// the prefix stays; one from position 5 on starts a suffix that goes with it.
// Scanning from the end keeps the positions still to visit unchanged.
std::string NormaliseCall(const std::string& call) {
    std::string s = call.substr(0, 10);
    for (size_t i = s.size(); i-- > 0;) {
        if (s[i] != '/') continue;
        const size_t position = i + 1;
        if (position >= 5)
            s.erase(i);
        else if (position >= 2)
            s.erase(i, 1);
    }
    return s;
}

}  // namespace teskalo
