#include "screen/time_dialogs.h"

namespace teskalo {
// Alt-T and Alt-F are decoded by the CALL editor; the dialogs arrive with the running clock.
void GmtDialog(Context&) {}
void EditQsoDateTime(Context&) {}
}  // namespace teskalo
