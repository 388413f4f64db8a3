#include "platform/nats/net_sessions.h"
#include "platform/plugins/module_loader.h"

namespace teskalo {

NetSessionsLoad LoadNetSessions() {
    NetSessionsLoad load;
    const ModuleEntry entry = OpenModule(kNatsModuleFile, kNatsModuleEntry);
    if (!entry.Address)
        load.Error = entry.Error;
    else
        load.Sessions = reinterpret_cast<NatsModuleEntry>(entry.Address)();
    return load;
}

}  // namespace teskalo
