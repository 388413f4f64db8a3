#pragma once
// The EDI and CABRILLO commands: the contest-entry dialog, the files written
// from the band logs on disk, a question before an existing file is replaced,
// and the outcome on the message line (a failure also in a message box).

#include "model/context.h"

namespace teskalo {

void EdiCommand(Context& ctx);
void CabrilloCommand(Context& ctx);

}  // namespace teskalo
