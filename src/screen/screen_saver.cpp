#include "screen/screen_saver.h"

namespace teskalo {
// Alt-M is decoded by the CALL editor; the falling banner arrives with the keyer's clock.
void ScreenSaver(Context&, const std::string&) {}
}  // namespace teskalo
