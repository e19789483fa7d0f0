#include "sim/game_space.h"

#include <windows.h>

#include <cstring>

extern "C" unsigned char vessa_game_space[];

namespace sim {
namespace {

constexpr host::Address kFirst = VESSA_GAME_SPACE_FIRST;
constexpr host::Address kEnd = VESSA_GAME_SPACE_END;

// The game's code: from its lowest routine to the end of the jiggle block; its data (the
// costume selector) lies above, in pages that stay writable.
constexpr host::Address kCodeFirst = host::kHostLoadTextures & ~0xFFFu;
constexpr host::Address kCodeEnd = (host::kJiggleSetupContinue + 0xFFFu) & ~0xFFFu;

static_assert(kFirst <= kCodeFirst && kCodeEnd <= host::kCostumeGate);
static_assert(host::kCostumeSelector + 256 <= kEnd, "every slot's selector byte is inside");

void* At(host::Address address) {
    return reinterpret_cast<void*>(std::uintptr_t{address});
}

}  // namespace

bool GameSpaceInPlace() {
    return reinterpret_cast<std::uintptr_t>(vessa_game_space) == kFirst &&
           reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr)) == VESSA_GAME_IMAGE_BASE;
}

bool ResetGameCode() {
    DWORD old = 0;
    if (!VirtualProtect(At(kCodeFirst), kCodeEnd - kCodeFirst, PAGE_READWRITE, &old)) {
        return false;
    }
    std::memset(At(host::kCostumeLoadSite), 0xCC, host::kCostumeLoadBytes);
    std::memset(At(host::kJiggleSetupSite), 0xCC, host::kJiggleSetupBytes);
    return VirtualProtect(At(kCodeFirst), kCodeEnd - kCodeFirst, PAGE_EXECUTE_READ, &old) != 0;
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
