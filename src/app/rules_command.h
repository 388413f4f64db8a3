#pragma once
// The RULES command: the contest's scoring rules chosen in a small popup, the
// whole log recounted under them and the choice kept in the settings file.

#include "model/context.h"

namespace teskalo {

// The popup; Enter takes the rule set marked (Up and Down move the mark, its
// first letter marks it), Esc leaves everything as it was.
void RulesCommand(Context& ctx);
// Every band log file recounted under the rules now in ctx.Settings and
// rewritten whole where a record changed; the log in memory follows, the
// other positions get its changed contacts. A file that fails to be written
// keeps its old content; the failure is thrown on, after the loaded band
// and the rules were put back as they were when that band's file failed.
void RecountWholeLog(Context& ctx, RuleSetId previous);
// The header's mark of the rules, shown on the title box's top edge while
// they are not the log's own.
void ShowRulesState(Context& ctx);

}  // namespace teskalo
