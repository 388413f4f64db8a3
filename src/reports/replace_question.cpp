/*
 * Asks before existing files are replaced and turns the pressed key into a yes or no.
 */
#include "reports/replace_question.h"

#include "screen/message_line.h"

namespace teskalo {

bool MayReplace(Context& ctx, const std::vector<std::string>& existing) {
    std::string names = existing.front();
    // Three existing files show as the first name and " +2"; the list must not be empty.
    if (existing.size() > 1) names += " +" + std::to_string(existing.size() - 1);
    const int key = MessageBox(ctx, "  File " + names + " exist! Overwrite? Y/N", "WARNING");
    if (key == 'Y' || key == 'y') return true;
    ctx.Keys.FlushKeys();
    return false;
}

bool MayWriteOver(Context& ctx, const std::string& name) {
    return !ctx.Disk.Exists(name) || MayReplace(ctx, {name});
}

}  // namespace teskalo
