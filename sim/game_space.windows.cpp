#include "sim/game_space.h"

#include <windows.h>

#include <cstring>

extern "C" unsigned char vessa_game_space[];

namespace sim {
namespace {

constexpr host::Address kFirst = VESSA_GAME_SPACE_FIRST;
constexpr host::Address kEnd = VESSA_GAME_SPACE_END;

// Whether every fixed point of the table lies in the span, and the game's pages around them.
constexpr bool SpanHoldsTheTable() {
    for (const host::NamedAddress& a : host::kAddresses) {
        if (a.value < kFirst || a.value >= kEnd) {
            return false;
        }
    }
    return kFirst <= kGameCodeFirst && kGameDataEnd <= kEnd;
}
static_assert(SpanHoldsTheTable(),
              "a fixed point of host/game_layout.def lies outside the game's span: widen it in "
              "sim/CMakeLists.txt");

}  // namespace

bool GameSpaceInPlace() {
    return reinterpret_cast<std::uintptr_t>(vessa_game_space) == kFirst &&
           reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr)) == VESSA_GAME_IMAGE_BASE;
}

bool ProtectGameCode(unsigned long protection) {
    DWORD old = 0;
    return VirtualProtect(GamePointer(kGameCodeFirst), kGameCodeEnd - kGameCodeFirst, protection,
                          &old) != 0;
}

bool ResetGameCode() {
    if (!ProtectGameCode(PAGE_READWRITE)) {
        return false;
    }
    std::memset(GamePointer(host::kCostumeLoadSite), 0xCC, host::kCostumeLoadBytes);
    std::memset(GamePointer(host::kJiggleSetupSite), 0xCC, host::kJiggleSetupBytes);
    return ProtectGameCode(PAGE_EXECUTE_READ);
}

std::vector<std::uint8_t> GameBytes(host::Address address, std::size_t count) {
    const std::uint8_t* first = GamePointer(address);
    return {first, first + count};
}

unsigned long GameProtection(host::Address address) {
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(GamePointer(address), &info, sizeof info) == 0) {
        return 0;
    }
    return info.Protect;
}

}  // namespace sim
