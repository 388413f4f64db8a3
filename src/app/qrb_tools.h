#pragma once
// The locator tools typed as commands: QRB, LOC and DIR.

#include "model/context.h"

namespace teskalo {
// The QRB command: a popup that asks for locators one after another and shows
// distance, azimuth and position of each from the own station; a bad locator
// keeps the cursor in the field, Esc leaves.
void QrbCalculator(Context& ctx);
// The LOC command: the squares worked on the band in the order of their keys
// (equal keys in the order of first contact), then "<" count ">", below the
// log window. A full window pauses at " >>>" until a key is pressed.
void ListWorkedSquares(Context& ctx);
// The DIR command: the contacts per direction on a compass rose until a key is pressed.
void ShowDirectionsWorked(Context& ctx);
// A single-line rectangle at window positions, in the given text colour.
void DrawSingleBox(Context& ctx, int left, int top, int right, int bottom, int colour);
}  // namespace teskalo
