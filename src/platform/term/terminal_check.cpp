/*
 * Looks a terminal type up in the terminfo database, tests it for cursor addressing and leaves the
 * library's current terminal as it found it.
 */
#include "platform/term/terminal_check.h"

// The terminal database's own interface: its macros name every capability, so
// it stays out of every other file.
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include "platform/text/printable_text.h"

namespace teskalo {

namespace {

bool HasCapability(const char* name) {
    // tigetstr fails in two ways: null for an absent capability, (char*)-1 for a name that is no
    // string capability.
    char* s = tigetstr(name);
    return s != nullptr && s != reinterpret_cast<char*>(-1);
}

}  // namespace

std::string TerminalProblem(const char* term) {
    if (term == nullptr || *term == '\0') return "TERM is not set: the terminal type is unknown";
    const std::string shown = std::string("'").append(PrintableArgument(term)) + "'";
    int status = 0;
    TERMINAL* saved = cur_term;
    // Without a status pointer, setupterm would print its own message and exit the process on
    // failure.
    if (setupterm(term, STDOUT_FILENO, &status) != OK) {
        set_curterm(saved);
        if (status == 1) return "terminal type " + shown + " is a hardcopy terminal";
        if (status == -1) return "no terminal database to look up terminal type " + shown;
        return "terminal type " + shown + " is unknown";
    }
    const bool addressable = HasCapability("cup");
    // Frees the entry loaded above, so the capability had to be read first.
    del_curterm(cur_term);
    set_curterm(saved);
    if (!addressable) return "terminal type " + shown + " cannot move the cursor";
    return {};
}

}  // namespace teskalo
