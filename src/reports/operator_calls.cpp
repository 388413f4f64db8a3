/*
 * Splits a text at whitespace and sorts its words into upper-case calls and one name, both in the
 * order of the text.
 */
#include "reports/operator_calls.h"

#include <algorithm>
#include <sstream>

namespace teskalo {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "QA1AB" and "qa1ab/p" are calls; "Anna", "Hill" and "12" are not.
bool LooksLikeCall(const std::string& word) {
    const bool allowed = std::all_of(word.begin(), word.end(),
                                     [](char c) { return IsDigit(c) || IsLetter(c) || c == '/'; });
    // The digit keeps "Anna" out of the calls and the letter keeps "12" out; either test alone
    // would let one of them in.
    return allowed && std::any_of(word.begin(), word.end(), IsDigit) &&
           std::any_of(word.begin(), word.end(), IsLetter);
}

}  // namespace

OperatorWords SplitOperatorText(const std::string& text) {
    OperatorWords words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        if (LooksLikeCall(word)) {
            // Changes a to z only, so "qa1ab/p" becomes "QA1AB/P" under every locale.
            for (char& c : word)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            words.Calls.push_back(word);
        } else {
            if (!words.Name.empty()) words.Name += ' ';
            words.Name += word;
        }
    }
    return words;
}

}  // namespace teskalo
