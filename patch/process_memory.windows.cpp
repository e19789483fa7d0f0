#include <windows.h>

#include <cstdint>

#include "patch/process_memory.h"

namespace platform {

ProcessHandle CurrentProcess() {
    return GetCurrentProcess();
}

void PinModule() {
    // FROM_ADDRESS names the module by an address inside it: this function's, so ours.
    HMODULE module = nullptr;
    (void)GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
        reinterpret_cast<LPCWSTR>(reinterpret_cast<std::uintptr_t>(&PinModule)), &module);
}

bool WriteProcess(ProcessHandle process, host::Address address, const void* bytes,
                  std::size_t count) {
    // WriteProcessMemory lifts the code page's protection for the write by itself.
    return WriteProcessMemory(process, reinterpret_cast<LPVOID>(std::uintptr_t{address}), bytes,
                              count, nullptr) != FALSE;
}

}  // namespace platform
