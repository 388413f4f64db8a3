#pragma once
// The question every export asks before it replaces a file of the log.

#include <string>
#include <vector>

#include "model/context.h"

namespace teskalo {

// Asks in a message box whether the existing files (the first named, the others
// counted) may be replaced: Y or y replaces, any other key keeps them.
bool MayReplace(Context& ctx, const std::vector<std::string>& existing);
// True when the file does not exist, or exists and the operator answers Y.
bool MayWriteOver(Context& ctx, const std::string& name);

}  // namespace teskalo
