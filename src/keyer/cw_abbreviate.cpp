/*
 * Prepares report and serial number for sending; the serial text keeps its digits, and a caller
 * wanting cut numbers passes it on to CwAbbreviate, which turns "007" into "TT7".
 */
#include "keyer/cw_abbreviate.h"

namespace teskalo {

PString<6> CwAbbreviate(std::string_view text, bool abbrevOn) {
    PString<6> cut(text);
    if (!abbrevOn) return cut;
    for (size_t i = 0; i < cut.Size(); ++i) {
        char& c = cut.Chars[i];
        if (c == '9') c = 'N';
        if (c == '0') c = 'T';
    }
    return cut;
}

PString<4> SerialNumberText(const Logbook& log) {
    if (log.CurrentQso >= log.Slots.size()) return {};
    // The record keeps its number right-aligned in four places.
    std::string_view number = log.Slot(log.CurrentQso).Number.View();
    while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
    if (number.empty()) return {};
    PString<4> serial;
    // Number 7 gets two zeros, 1090 none; the subtraction is guarded because size_t cannot go
    // below zero.
    size_t zeros = number.size() < 3 ? 3 - number.size() : 0;
    size_t n = 0;
    for (; n < zeros; ++n) serial.Chars[n] = '0';
    for (char c : number) {
        if (n == serial.kCapacity) break;
        serial.Chars[n++] = c;
    }
    serial.Length = static_cast<uint8_t>(n);
    return serial;
}

}  // namespace teskalo
