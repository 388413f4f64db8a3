/*
 * Compares the whole text, case-sensitively, with two commands; false leaves any other text for
 * the caller to deal with.
 */
#include "commands/command_interpreter.h"

#include "commands/help_screen.h"
#include "core/confirm_quit.h"

namespace teskalo {

bool CommandInterpreter(Context& ctx, const std::string& text) {
    if (text.empty()) return true;
    if (text == "HELP") {
        HelpScreen(ctx);
        return true;
    }
    if (text == "QUIT") {
        ConfirmQuit(ctx);
        return true;
    }
    return false;
}

}  // namespace teskalo
