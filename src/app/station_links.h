#pragma once
// The rig and the rotator as the program uses them: started from the settings
// at start-up, watched by the entry row's editors while they wait for a key,
// shut down on every way out (StopThreads). The links poll on threads of their own; the main
// loop only copies their snapshots, so a rig or rotator that stops answering
// never slows the keys or the keyer.

#include "app/rig_follow.h"
#include "model/context.h"

namespace teskalo {

// Starts a link for each setting that names a device.
void StartStationLinks(Context& ctx);
// Shows on the bottom line why a setting was refused; nothing when none was.
void ShowStationLinkSettingErrors(Context& ctx);
// True when a rig or a rotator is set.
bool StationLinksSet(const Context& ctx);

// The idle hook of the entry row's key waits: takes the links' messages and
// says whether there is anything new to serve.
bool StationLinksHaveNews(Context& ctx);
// Serves the news: the messages on the bottom line, the rig's frequency and
// the rotator's heading in the header, the log following the rig (see
// FollowRig).
RigFollow ServeStationLinks(Context& ctx);

}  // namespace teskalo
