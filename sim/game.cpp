#include "sim/game.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "patch/jump_record.h"
#include "sim/game_os.h"
#include "sim/game_pages.h"

// The machine-level side in cpu.asm.
extern "C" {
sim::Cpu SimEntryState;
sim::Cpu SimExitState;
std::uint32_t SimTrapCode;
std::uint8_t SimLoaderClobbers;
std::uint32_t SimJiggleBlockRuns;  // incremented by the simulated jiggle block itself

void SimEnter();
void SimLandAtCostumeContinue();
void SimLandAtJiggleContinue();
void SimHostLoadTextures();
void SimHostLoadModel();
std::uint32_t SimLogLoad(std::uint32_t loader, const char* name, std::uint32_t ebp);
}

namespace sim {
namespace {

constexpr std::uint32_t kStackBytes = 64 * 1024;
constexpr std::uint8_t kStackCanary = 0x5C;
constexpr std::size_t kMaxNameBytes = 256;

Game* g_game = nullptr;

// The character record and the game's stack: anywhere, as long as they are ours. One Game
// at a time, so one of each.
alignas(16) std::uint8_t g_record[Game::kRecordSize];
alignas(16) std::uint8_t g_stack[kStackBytes];

host::Address AddressOf(const void* p) {
    return static_cast<host::Address>(reinterpret_cast<std::uintptr_t>(p));
}
host::Address AddressOf(void (*f)()) {
    return static_cast<host::Address>(reinterpret_cast<std::uintptr_t>(f));
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "simulated game: %s\n", what);
    std::abort();
}

}  // namespace

Game::Game() {
    if (g_game != nullptr) {
        Fail("a second simulated game");
    }
    g_game = this;
    SimLoaderClobbers = 1;
    SimJiggleBlockRuns = 0;
    std::memset(g_record, 0, kRecordSize);
    std::memset(g_stack + kStackBytes - kCallerFrameBytes, kStackCanary, kCallerFrameBytes);

    // Game code: every byte traps unless we put something there on purpose.
    os::OpenGame();
    JumpFrom(host::kHostLoadTextures, AddressOf(&SimHostLoadTextures));
    JumpFrom(host::kHostLoadModel, AddressOf(&SimHostLoadModel));
    JumpFrom(host::kCostumeLoadContinue, AddressOf(&SimLandAtCostumeContinue));
    JumpFrom(host::kJiggleSetupContinue, AddressOf(&SimLandAtJiggleContinue));
    BuildJiggleBlock();
    os::SealGameCode();
}

Game::~Game() {
    os::CloseGame();
    g_game = nullptr;
}

void Game::WriteCode(host::Address address, const std::uint8_t* bytes, std::size_t count) {
    std::memcpy(GamePointer(address), bytes, count);
}

void Game::JumpFrom(host::Address address, host::Address target) {
    const patch::JumpRecord jump = patch::MakeJumpRecord(address, target);
    WriteCode(address, jump.data(), jump.size());
}

void Game::BuildJiggleBlock() {
    // inc dword [SimJiggleBlockRuns]; movsx ebx, byte [ebp + 0]; jmp JiggleSetupContinue.
    // The block's visible result for the code after it is EBX, which the bypass stub
    // must reproduce; the rest of the 127 bytes stays INT3.
    const host::Address counter = AddressOf(&SimJiggleBlockRuns);
    const std::uint8_t block[] = {0xFF,
                                  0x05,
                                  static_cast<std::uint8_t>(counter),
                                  static_cast<std::uint8_t>(counter >> 8),
                                  static_cast<std::uint8_t>(counter >> 16),
                                  static_cast<std::uint8_t>(counter >> 24),
                                  0x0F,
                                  0xBE,
                                  0x5D,
                                  static_cast<std::uint8_t>(host::record::kFirstByte.offset)};
    WriteCode(host::kJiggleSetupSite, block, sizeof block);
    JumpFrom(host::kJiggleSetupSite + sizeof block, host::kJiggleSetupContinue);
}

void Game::SetCostumeSelector(std::uint32_t slot, std::uint8_t value) {
    GamePointer(host::kCostumeSelector)[slot] = value;
}

host::Address Game::RecordAddress() const {
    return AddressOf(g_record);
}

std::vector<std::uint8_t> Game::RecordBytes() const {
    return {g_record, g_record + kRecordSize};
}

void Game::FillRecord(std::uint8_t value) {
    std::memset(g_record, value, kRecordSize);
}

namespace {

// A field is read and written at its own width only: a byte field read as a word would take
// in its neighbours, and the routines' offsets come from the same table.
void RequireWidth(host::Field field, std::uint32_t width) {
    if (field.width != width || field.offset + width > Game::kRecordSize) {
        std::fprintf(stderr,
                     "simulated game: record field +%03X of width %u accessed as %u bytes\n",
                     field.offset, field.width, width);
        std::abort();
    }
}

}  // namespace

std::uint8_t Game::RecordByte(host::Field field) const {
    RequireWidth(field, 1);
    return g_record[field.offset];
}

std::uint32_t Game::RecordWord(host::Field field) const {
    RequireWidth(field, 4);
    std::uint32_t value;
    std::memcpy(&value, g_record + field.offset, sizeof value);
    return value;
}

void Game::SetRecordByte(host::Field field, std::uint8_t value) {
    RequireWidth(field, 1);
    g_record[field.offset] = value;
}

void Game::SetRecordWord(host::Field field, std::uint32_t value) {
    RequireWidth(field, 4);
    std::memcpy(g_record + field.offset, &value, sizeof value);
}

void Game::SetLoaderClobbers(bool clobber) {
    SimLoaderClobbers = clobber ? 1 : 0;
}

void Game::QueueHandle(std::uint32_t handle) {
    queuedHandles_.push_back(handle);
}

const std::vector<LoadCall>& Game::Loads() const {
    return loads_;
}

unsigned Game::JiggleBlockRuns() const {
    return SimJiggleBlockRuns;
}

Cpu Game::EntryState() const {
    Cpu cpu{};
    cpu.eax = 0xCA11E0A0;
    cpu.ebx = 0xCA11E0B0;
    cpu.ecx = 0xCA11E0C0;
    cpu.edx = 0xCA11E0D0;
    cpu.esi = 0xCA11E051;
    cpu.edi = 0xCA11E0D1;
    cpu.ebp = RecordAddress();
    cpu.esp = AddressOf(g_stack + kStackBytes - kCallerFrameBytes);
    cpu.eflags = 0x0202 | 0x0001 | 0x0040 | 0x0800;  // CF ZF OF set, IF and bit 1 as always
    return cpu;
}

bool Game::CallerFrameIntact() const {
    for (std::uint32_t i = 0; i < kCallerFrameBytes; ++i) {
        if (g_stack[kStackBytes - kCallerFrameBytes + i] != kStackCanary) {
            return false;
        }
    }
    return true;
}

RunResult Game::Run(host::Address entry, const Cpu& cpu) {
    SimEntryState = cpu;
    SimEntryState.eip = entry;
    std::memset(&SimExitState, 0xEE, sizeof SimExitState);  // poison: nothing captured yet
    SimTrapCode = 0;

    os::CatchTraps();
    SimEnter();
    os::StopCatchingTraps();

    RunResult result;
    result.exit = SimExitState;
    result.landed = SimTrapCode == 0;
    if (!result.landed) {
        result.trap = os::TrapName(SimTrapCode);
    }
    return result;
}

std::vector<std::uint8_t> Game::CodeBytes(host::Address address, std::size_t count) const {
    const std::uint8_t* p = GamePointer(address);
    return {p, p + count};
}

std::uint32_t Game::LogLoad(Loader loader, const char* name, std::uint32_t ebp) {
    LoadCall call{};
    call.loader = loader;
    call.name.assign(name, strnlen(name, kMaxNameBytes));
    call.ebp = ebp;
    call.altCostumeFlag = RecordByte(host::record::kAltCostumeFlag);
    call.textureHandle = RecordWord(host::record::kTextureHandle);
    call.effectHandle = RecordWord(host::record::kEffectHandle);
    call.modelHandle = RecordWord(host::record::kModelHandle);
    if (!queuedHandles_.empty()) {
        call.handle = queuedHandles_.front();
        queuedHandles_.erase(queuedHandles_.begin());
    } else {
        // Distinct per call and per loader, and never a value the record starts with.
        call.handle = 0x4A000000u + (static_cast<std::uint32_t>(loader) << 16) + ++handleSequence_;
    }
    loads_.push_back(call);
    return call.handle;
}

}  // namespace sim

extern "C" std::uint32_t SimLogLoad(std::uint32_t loader, const char* name, std::uint32_t ebp) {
    return sim::g_game->LogLoad(static_cast<sim::Loader>(loader), name, ebp);
}
