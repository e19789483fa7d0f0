// The mod loader's side of the plug-in's boundary, for the Windows test programs: how it calls
// the exported Init.
#pragma once

#include <cstdint>

using InitFunction = void (*)(const char* folderPath);

extern "C" {

// Calls `init` with `folderPath` as the mod loader does, cdecl: the argument pushed, the call,
// and the caller taking the argument off the stack again. Returns how far the stack pointer
// moved across it all: 0 for a cdecl Init, 4 for one that pops its argument itself (stdcall),
// which in the mod loader would leave the stack 4 bytes off. The stack is put back either way.
std::int32_t CallInitAsModLoader(InitFunction init, const char* folderPath);
}
