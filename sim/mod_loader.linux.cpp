// The mod loader in a Linux program: the plug-in is linked in, so there is nothing to load
// and its routines have names.
#include "sim/mod_loader.h"
#include "plugin/plugin.h"
#include "plugin/routines.h"
#include "vessa_version.h"

namespace sim {

Plugin LoadPlugin(const std::string& /*folder*/) {
    Plugin plugin;
    plugin.version = "Vessa Alt Costume " VESSA_VERSION;
    plugin.init = &Init;
    plugin.modInfo = &KorvModInfo.version;
    return plugin;
}

std::string NameOfCode(const Plugin& /*plugin*/, host::Address address) {
    if (address == RoutineAddress(&CostumeLoadHook)) {
        return "CostumeLoadHook";
    }
    if (address == RoutineAddress(&JiggleSkipStub)) {
        return "JiggleSkipStub";
    }
    return "an unknown address";
}

}  // namespace sim
