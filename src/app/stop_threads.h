#pragma once
// The one way the threads beside the main loop are stopped, by every way out
// of the program: the confirmed quit, an exit signal, a run-time error and a
// failed start-up alike.

#include <functional>

#include "model/context.h"

namespace teskalo {

// The steps of StopThreads, in the order they are taken.
enum class StopStep { Ticks, KeyLine, Rig, Rotator, Net };

// The tick thread first, so that nothing keys again; then the key line and
// the voice keyer's PTT up, its sound stopped, the sidetone off and the key
// port released; then the rig's and the
// rotator's links ended and the network link closed (its cache written).
// Safe twice, and after a start-up that stopped half way. `stepDone`, when
// given, is told each step once it is done.
void StopThreads(Context& ctx, const std::function<void(StopStep)>& stepDone = {});

}  // namespace teskalo
