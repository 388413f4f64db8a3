/*
 * Resolves the module's entry point and calls it, handing back either the links or the loader's
 * error text.
 */
#include "platform/hamlib/hamlib_links.h"
#include "platform/plugins/module_loader.h"

namespace teskalo {

HamlibLoad LoadHamlibLinks() {
    HamlibLoad load;
    const ModuleEntry entry = OpenModule(kHamlibModuleFile, kHamlibModuleEntry);
    if (!entry.Address) {
        load.Error = entry.Error;
        return load;
    }
    load.Links.reset(reinterpret_cast<HamlibModuleEntry>(entry.Address)());
    return load;
}

}  // namespace teskalo
