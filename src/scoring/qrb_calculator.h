#pragma once
#include "model/context.h"

namespace teskalo {
// The QRB command: a popup that asks for locators one after another and shows
// distance, azimuth and position of each from the own station; a bad locator
// keeps the cursor in the field, Esc leaves.
void QrbCalculator(Context& ctx);
}  // namespace teskalo
