#pragma once
// The dialogs' editor (always overwrites, texts up to 35 characters): Enter 0,
// Tab 1, Up 3, Down 4, Esc 5. Sets ctx.Entry.FormModified when a character is typed.

#include <cstdint>
#include <functional>
#include <string>

#include "model/context.h"
#include "screen/exit_codes.h"

namespace teskalo {

// What a form field may do beyond the dialogs' editor (the notebook's fields).
struct FormFieldKeys {
    size_t Capacity = 35;  // characters the text holds; typing stops at the width
    // Up and Down: the exit code to end with, or exitcode::kNone to go on editing.
    std::function<uint8_t()> Up = [] { return exitcode::kNavigate; };
    std::function<uint8_t()> Down = [] { return exitcode::kMessage; };
    bool CtrlEnterEnds = false;  // Ctrl-Enter (character 10) ends with code 2
    // The CP437 letters (umlauts, accents, sharp s) are typed too: station and
    // contest texts, never calls, locators or numbers.
    bool Letters = false;
    // Letters stay as typed instead of turning to capitals (the report texts).
    bool KeepCase = false;
};
uint8_t FormFieldEditor(Context& ctx, int column, int line, int width, std::string& text,
                        const FormFieldKeys& keys = {});

}  // namespace teskalo
