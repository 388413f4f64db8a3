#pragma once
// The characters the keyer sends, each as its elements: '.' a dot, '-' a dash.

#include <string_view>

namespace teskalo {

// The elements of an upper-case character, or empty when it is not sent.
std::string_view MorseElements(char upper);

}  // namespace teskalo
