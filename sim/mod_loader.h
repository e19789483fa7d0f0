// The mod loader's side of the plug-in's boundary: how it finds the plug-in and calls its
// exports. In a Windows program that is the DLL in a mod folder, loaded by Windows' loader;
// in a Linux program, the plug-in linked into it.
#pragma once

#include <cstdint>
#include <string>

#include "host/game_layout.h"
#include "plugin/plugin.h"

using InitFunction = void (*)(const char* folderPath);

namespace sim {

struct Plugin {
    std::string error;    // one line on what is wrong, or "" when the plug-in is there
    std::string file;     // the DLL loaded (full, UTF-8), or "" for the plug-in linked in
    std::string version;  // "ProductName FileVersion" from the plug-in's version resource,
                          // or "" when it has none
    InitFunction init = nullptr;
    const std::uint32_t* modInfo = nullptr;  // KorvModInfo: ten dwords (ModInfoRecord)
    host::Address base = 0;                  // where the DLL lies, its preferred base, its size
    host::Address preferredBase = 0;
    std::uint32_t size = 0;
};

// The plug-in of mod folder `folder` (a full path, UTF-8), as the mod loader finds it: on
// Windows the one .dll in the folder, found and loaded through the wide-character API (a
// folder in any script or of any length), after we have taken its preferred base, so the
// loader must rebase it as it would in a game full of other DLLs; on Linux the plug-in linked
// into this program (`folder` unused). Load it once per process: a loaded plug-in stays loaded.
Plugin LoadPlugin(const std::string& folder);

// What `address` is, for people: "CostumeLoadHook" where the program knows the plug-in's
// symbols, else the DLL and the offset in it ("VessaAltCostume.dll+000014B0").
std::string NameOfCode(const Plugin& plugin, host::Address address);

}  // namespace sim

extern "C" {

// Calls `init` with `folderPath` as the mod loader does, cdecl: the argument pushed, the call,
// and the caller taking the argument off the stack again. Returns how far the stack pointer
// moved across it all: 0 for a cdecl Init, 4 for one that pops its argument itself (stdcall),
// which in the mod loader would leave the stack 4 bytes off. The stack is put back either way.
std::int32_t CallInitAsModLoader(InitFunction init, const char* folderPath);
}
