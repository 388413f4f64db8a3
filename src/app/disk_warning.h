#pragma once
// The start-up warning that the contest's files may not be written: a
// directory that takes no new file, too little free room, or a file-size
// limit below the largest file. Shown before the first contact, not at it.

#include <string>

#include "model/context.h"
#include "platform/files/files.h"

namespace teskalo {

// The bottom line's text for a failed check; empty when the check passed.
std::string DiskWarningText(const WriteCheck& check);
// Checks the log's directory and shows the warning on the bottom line.
void WarnIfFilesMayFail(Context& ctx);

}  // namespace teskalo
