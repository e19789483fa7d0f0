#include "sim/game_space.h"

#include <windows.h>

#include <cstring>

extern "C" unsigned char vessa_game_space[];

namespace sim {
namespace {

constexpr host::Address kFirst = VESSA_GAME_SPACE_FIRST;
constexpr host::Address kEnd = VESSA_GAME_SPACE_END;

static_assert(kFirst <= kGameCodeFirst);
static_assert(host::kCostumeSelector + 256 <= kEnd, "every slot's selector byte is inside");

void* At(host::Address address) {
    return reinterpret_cast<void*>(std::uintptr_t{address});
}

}  // namespace

bool GameSpaceInPlace() {
    return reinterpret_cast<std::uintptr_t>(vessa_game_space) == kFirst &&
           reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr)) == VESSA_GAME_IMAGE_BASE;
}

bool ProtectGameCode(unsigned long protection) {
    DWORD old = 0;
    return VirtualProtect(At(kGameCodeFirst), kGameCodeEnd - kGameCodeFirst, protection, &old) != 0;
}

bool ResetGameCode() {
    if (!ProtectGameCode(PAGE_READWRITE)) {
        return false;
    }
    std::memset(At(host::kCostumeLoadSite), 0xCC, host::kCostumeLoadBytes);
    std::memset(At(host::kJiggleSetupSite), 0xCC, host::kJiggleSetupBytes);
    return ProtectGameCode(PAGE_EXECUTE_READ);
}

std::vector<std::uint8_t> GameBytes(host::Address address, std::size_t count) {
    const auto* first = static_cast<const std::uint8_t*>(At(address));
    return {first, first + count};
}

unsigned long GameProtection(host::Address address) {
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(At(address), &info, sizeof info) == 0) {
        return 0;
    }
    return info.Protect;
}

}  // namespace sim
