#pragma once
// Texts for the organisers' files, which take 7-bit ASCII only.

#include <string>
#include <string_view>

namespace teskalo {

// The CP437 text in printable ASCII. Letters with umlauts or rings become two
// letters as in German and Danish spelling (a-umlaut ae, o-umlaut oe, u-umlaut
// ue, a-ring aa, ae-ligature ae, sharp s ss), the other accented letters lose
// their accent (e-acute e, c-cedilla c, n-tilde n); in a word in capitals, a
// capital or the sharp s is spelled in capitals (MUELLER, STRASSE, but
// Aerger). Every
// other code above 126 (box drawing, symbols, Greek) and every control code is
// left out.
std::string SevenBitText(std::string_view cp437);

}  // namespace teskalo
