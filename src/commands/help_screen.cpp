#include "commands/help_screen.h"

namespace teskalo {
// Alt-H is decoded by the CALL editor; the help text arrives with the commands.
void HelpScreen(Context&) {}
}  // namespace teskalo
