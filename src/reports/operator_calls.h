#pragma once
// The operator text of the station data split for the entry headers: the call
// signs in it and the rest, which is taken for the responsible operator's name.

#include <string>
#include <vector>

namespace teskalo {

struct OperatorWords {
    std::vector<std::string>
        Calls;         // words of letters, digits and "/" with a letter and a digit, upper case
    std::string Name;  // the other words, joined by one blank
};

OperatorWords SplitOperatorText(const std::string& text);

}  // namespace teskalo
