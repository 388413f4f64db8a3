#include "commands/message_line.h"

namespace teskalo {
// Arrive with the commands.
void MessageLine(Context&, const std::string&) {}
int MessageBox(Context& ctx, const std::string&, const std::string&) { return ctx.Keys.ReadKey(); }
}  // namespace teskalo
