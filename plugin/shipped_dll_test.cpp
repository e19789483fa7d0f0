// The shipped DLL under Windows' own loader (Wine's here, Windows' on Windows): the very file
// players install, loaded with LoadLibraryA into a program whose image lies where the game's
// does (sim/game_space.h), its Init called as the mod loader calls it, on real config.ini
// files that msvcrt reads in text mode, and what it calls counted through its own import table.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/game.h"
#include "patch/jump_record.h"
#include "sim/game_space.h"
#include "sim/mod_loader.h"
#include "tests/support/case_names.h"
#include "tests/support/linker_map.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/use_jiggle_verdicts.h"

namespace {

using test_support::ScratchFolder;

// ---------------------------------------------------------------------------------------------
// What the DLL calls. Its import slots for these functions are pointed at the wrappers below,
// which record each call and forward to the real function. The records live in this program's
// own heap, which the wrappers' bookkeeping reaches through this program's imports, not the DLL's.

struct WriteCall {
    HANDLE process;
    std::uintptr_t address;
    SIZE_T size;
    SIZE_T* written;
};

struct Calls {
    unsigned getCurrentProcess = 0;  // since the DLL was loaded
    std::vector<WriteCall> writes;
    std::vector<std::string> fopenModes;
    std::set<std::FILE*> openFiles;
    std::set<void*> blocks;  // allocated through the DLL's imports and not yet freed
    long allocations = 0;
    long failAllocation = -1;  // the allocation (counting from 0) that returns null
    bool failed = false;
};
Calls g_calls;

// The allocation that is to fail, if this is the one.
bool FailThisAllocation() {
    if (g_calls.allocations++ == g_calls.failAllocation) {
        g_calls.failed = true;
        return true;
    }
    return false;
}

HANDLE WINAPI CountingGetCurrentProcess() {
    ++g_calls.getCurrentProcess;
    return GetCurrentProcess();
}

BOOL WINAPI CountingWriteProcessMemory(HANDLE process, LPVOID address, LPCVOID bytes, SIZE_T size,
                                       SIZE_T* written) {
    g_calls.writes.push_back({process, reinterpret_cast<std::uintptr_t>(address), size, written});
    return WriteProcessMemory(process, address, bytes, size, written);
}

void* __cdecl CountingMalloc(std::size_t size) {
    if (FailThisAllocation()) {
        return nullptr;
    }
    void* block = std::malloc(size);
    g_calls.blocks.insert(block);
    return block;
}

void* __cdecl CountingCalloc(std::size_t count, std::size_t size) {
    if (FailThisAllocation()) {
        return nullptr;
    }
    void* block = std::calloc(count, size);
    g_calls.blocks.insert(block);
    return block;
}

void* __cdecl CountingRealloc(void* old, std::size_t size) {
    if (FailThisAllocation()) {
        return nullptr;  // the old block stays the caller's
    }
    void* block = std::realloc(old, size);
    if (block != nullptr || size == 0) {
        g_calls.blocks.erase(old);
    }
    if (block != nullptr) {
        g_calls.blocks.insert(block);
    }
    return block;
}

void __cdecl CountingFree(void* block) {
    g_calls.blocks.erase(block);
    std::free(block);
}

std::FILE* __cdecl CountingFopen(const char* path, const char* mode) {
    g_calls.fopenModes.push_back(mode);
    std::FILE* file = std::fopen(path, mode);
    if (file != nullptr) {
        g_calls.openFiles.insert(file);
    }
    return file;
}

int __cdecl CountingFclose(std::FILE* file) {
    g_calls.openFiles.erase(file);
    return std::fclose(file);
}

const std::map<std::string, void*> kWrappers = {
    {"GetCurrentProcess", reinterpret_cast<void*>(&CountingGetCurrentProcess)},
    {"WriteProcessMemory", reinterpret_cast<void*>(&CountingWriteProcessMemory)},
    {"malloc", reinterpret_cast<void*>(&CountingMalloc)},
    {"calloc", reinterpret_cast<void*>(&CountingCalloc)},
    {"realloc", reinterpret_cast<void*>(&CountingRealloc)},
    {"free", reinterpret_cast<void*>(&CountingFree)},
    {"fopen", reinterpret_cast<void*>(&CountingFopen)},
    {"fclose", reinterpret_cast<void*>(&CountingFclose)},
};

// Points the module's import slots of every function in kWrappers at its wrapper; returns the
// names it found among the module's imports.
std::set<std::string> CountCallsThroughImports(HMODULE module) {
    auto* const base = reinterpret_cast<std::uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::set<std::string> found;
    for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         dll->Name != 0; ++dll) {
        const std::uint32_t namesRva =
            dll->OriginalFirstThunk != 0 ? dll->OriginalFirstThunk : dll->FirstThunk;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + namesRva);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + dll->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL32(names->u1.Ordinal)) {
                continue;
            }
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            const std::string name = reinterpret_cast<const char*>(byName->Name);
            const auto wrapper = kWrappers.find(name);
            if (wrapper == kWrappers.end()) {
                continue;
            }
            DWORD old = 0;
            if (VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE,
                               &old)) {
                slots->u1.Function = reinterpret_cast<std::uintptr_t>(wrapper->second);
                VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
                found.insert(name);
            }
        }
    }
    return found;
}

// ---------------------------------------------------------------------------------------------
// The DLL, loaded once per process as the mod loader loads it.

struct LoadedDll {
    sim::Plugin plugin;  // loaded as the mod loader loads it, away from its preferred base
    std::string error;   // why it could not be loaded, or ""
    host::Address costumeLoadHook = 0;  // run-time addresses of the routines
    host::Address jiggleSkipStub = 0;
    std::set<std::string> countedImports;
};

const LoadedDll& Dll() {
    static const LoadedDll dll = [] {
        LoadedDll loaded;
        loaded.plugin = sim::LoadPlugin(VESSA_SHIPPED_DLL_DIR);
        const std::map<std::string, std::uint32_t> map =
            test_support::ReadLinkerMap(VESSA_SHIPPED_DLL_DIR "/VessaAltCostume.map");
        if (!loaded.plugin.error.empty()) {
            loaded.error = loaded.plugin.error;
            return loaded;
        }
        if (!map.count("__image_base__") || !map.count("CostumeLoadHook") ||
            !map.count("JiggleSkipStub")) {
            loaded.error = "the linker map beside the DLL lacks the routines or the image base";
            return loaded;
        }
        const host::Address offset = loaded.plugin.base - map.at("__image_base__");
        loaded.costumeLoadHook = map.at("CostumeLoadHook") + offset;
        loaded.jiggleSkipStub = map.at("JiggleSkipStub") + offset;
        loaded.countedImports =
            CountCallsThroughImports(reinterpret_cast<HMODULE>(std::uintptr_t{loaded.plugin.base}));
        return loaded;
    }();
    return dll;
}

HMODULE Module() {
    return reinterpret_cast<HMODULE>(std::uintptr_t{Dll().plugin.base});
}

// ---------------------------------------------------------------------------------------------
// Init, and what it left in the game.

std::vector<std::uint8_t> Int3(std::size_t count) {
    return std::vector<std::uint8_t>(count, 0xCC);
}

// The target of the jump record at `site`, or 0 when there is none.
host::Address JumpTarget(host::Address site) {
    return patch::JumpTargetInCode(site, sim::GameBytes(site, patch::kJumpRecordSize)).value_or(0);
}

class ShippedDll : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sim::GameSpaceInPlace()) << "this program's image is not where the game's is";
        ASSERT_EQ(Dll().error, "");
        ASSERT_TRUE(sim::ResetGameCode());
        StartCounting();
    }

    static void StartCounting() {
        g_calls.writes.clear();
        g_calls.fopenModes.clear();
        g_calls.openFiles.clear();
        g_calls.blocks.clear();
        g_calls.allocations = 0;
        g_calls.failAllocation = -1;
        g_calls.failed = false;
    }

    // Init as the mod loader calls it; the stack must come back balanced (cdecl).
    static void RunInit(const char* folder) {
        EXPECT_EQ(CallInitAsModLoader(Dll().plugin.init, folder), 0)
            << "Init moved the caller's stack pointer: it must be cdecl";
    }

    // The costume jump is always there, into the DLL's CostumeLoadHook; the bypass exactly
    // when the setting is off, into JiggleSkipStub; the game's code pages are as protected as
    // before. Every write went through the pseudo-handle, 5 bytes, with no count asked for.
    static void ExpectPatchedFor(bool useJiggle) {
        const host::Address base = Dll().plugin.base;
        const host::Address costume = JumpTarget(host::kCostumeLoadSite);
        EXPECT_EQ(costume, Dll().costumeLoadHook) << "costume jump";
        EXPECT_TRUE(costume >= base && costume < base + Dll().plugin.size)
            << "outside the DLL's image";
        if (useJiggle) {
            EXPECT_EQ(sim::GameBytes(host::kJiggleSetupSite, 5), Int3(5)) << "bypass placed";
        } else {
            EXPECT_EQ(JumpTarget(host::kJiggleSetupSite), Dll().jiggleSkipStub) << "bypass";
        }
        // Behind each record the game's code is untouched.
        EXPECT_EQ(sim::GameBytes(host::kCostumeLoadSite + 5, host::kCostumeLoadBytes - 5),
                  Int3(host::kCostumeLoadBytes - 5));
        EXPECT_EQ(sim::GameBytes(host::kJiggleSetupSite + 5, host::kJiggleSetupBytes - 5),
                  Int3(host::kJiggleSetupBytes - 5));
        EXPECT_EQ(sim::GameProtection(host::kCostumeLoadSite),
                  static_cast<unsigned long>(PAGE_EXECUTE_READ));

        EXPECT_EQ(g_calls.writes.size(), useJiggle ? 1u : 2u);
        for (const WriteCall& write : g_calls.writes) {
            EXPECT_EQ(write.process, GetCurrentProcess()) << "not the pseudo-handle";
            EXPECT_EQ(write.size, 5u);
            EXPECT_EQ(write.written, nullptr);
        }
        if (!g_calls.writes.empty()) {
            EXPECT_EQ(g_calls.writes[0].address, host::kCostumeLoadSite) << "first write";
        }
    }

    // Every config.ini opened in mode "r" and closed again; every block freed again.
    static void ExpectNothingKept() {
        for (const std::string& mode : g_calls.fopenModes) {
            EXPECT_EQ(mode, "r");
        }
        EXPECT_TRUE(g_calls.openFiles.empty()) << "config.ini left open";
        EXPECT_TRUE(g_calls.blocks.empty()) << g_calls.blocks.size() << " blocks kept";
    }

    ScratchFolder folder_;
};

TEST_F(ShippedDll, IsRebasedAwayFromItsPreferredBase) {
    EXPECT_NE(Dll().plugin.base, Dll().plugin.preferredBase);
}

TEST_F(ShippedDll, ExportsInitAndKorvModInfoByNameAndOrdinal) {
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(Module(), MAKEINTRESOURCEA(1))),
              reinterpret_cast<void*>(Dll().plugin.init));
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(Module(), MAKEINTRESOURCEA(2))),
              static_cast<const void*>(Dll().plugin.modInfo));
    ASSERT_NE(Dll().plugin.modInfo, nullptr) << "no export KorvModInfo";
    EXPECT_EQ(Dll().plugin.modInfo[0], 5u);
    for (int field = 1; field < 10; ++field) {
        EXPECT_EQ(Dll().plugin.modInfo[field], 0u) << "field " << field + 1;
    }
}

TEST_F(ShippedDll, ItsCallsPassThroughItsOwnImportTable) {
    for (const auto& [name, wrapper] : kWrappers) {
        EXPECT_TRUE(Dll().countedImports.count(name)) << name << " is not imported";
    }
}

class ShippedDllConfig : public ShippedDll,
                         public testing::WithParamInterface<test_support::VerdictCase> {};

// Each row's config.ini as bytes on disk; msvcrt's text mode does what it does to them.
TEST_P(ShippedDllConfig, InitDecidesTheBypassFromTheFile) {
    const test_support::VerdictCase& c = GetParam();
    test_support::WriteVerdictConfig(folder_, c);
    RunInit(folder_.Path().c_str());
    ExpectPatchedFor(c.useJiggle);
    ExpectNothingKept();
}

INSTANTIATE_TEST_SUITE_P(Verdicts, ShippedDllConfig,
                         testing::ValuesIn(test_support::UseJiggleVerdicts()),
                         test_support::NameFromWhat());

TEST_F(ShippedDll, NullFolderPlacesBothJumps) {
    RunInit(nullptr);
    ExpectPatchedFor(false);
    ExpectNothingKept();
}

TEST_F(ShippedDll, FolderEndingInBackslashStillFindsTheFile) {
    ASSERT_TRUE(folder_.WriteFile("config.ini", "[Vessa Alt Costume]\nUseJiggle=true\n"));
    RunInit((folder_.Path() + "\\").c_str());
    ExpectPatchedFor(true);
    ExpectNothingKept();
}

TEST_F(ShippedDll, SecondInitWritesTheSameRecordsAndAsksForTheProcessOnce) {
    RunInit(folder_.Path().c_str());
    RunInit(folder_.Path().c_str());
    ASSERT_EQ(g_calls.writes.size(), 4u);
    EXPECT_EQ(g_calls.writes[2].address, g_calls.writes[0].address);
    EXPECT_EQ(g_calls.writes[3].address, g_calls.writes[1].address);
    EXPECT_EQ(g_calls.fopenModes.size(), 2u) << "each Init reads config.ini again";
    EXPECT_EQ(g_calls.getCurrentProcess, 1u) << "over every Init since the DLL was loaded";
    ExpectNothingKept();
}

// Whichever allocation of one Init fails, Init returns, the costume jump and the bypass are
// placed (the setting counts as off, though config.ini says "true"), config.ini is closed
// and no block is kept.
TEST_F(ShippedDll, EveryFailedAllocationOfInitStillPlacesBothJumps) {
    ASSERT_TRUE(folder_.WriteFile("config.ini", "[Vessa Alt Costume]\nUseJiggle=true\n"));
    // The first exception a process throws sets up the DLL's unwinder (one block: its sorted
    // frame tables), which stays for the life of the process: a cost of the runtime, once, not
    // of each Init. One failing Init first, uncounted, takes it.
    g_calls.failAllocation = 0;
    RunInit(folder_.Path().c_str());
    long failAt = 0;
    for (bool failed = true; failed && failAt < 1000; ++failAt) {
        SCOPED_TRACE("allocation " + std::to_string(failAt) + " fails");
        ASSERT_TRUE(sim::ResetGameCode());
        StartCounting();
        g_calls.failAllocation = failAt;
        RunInit(folder_.Path().c_str());
        g_calls.failAllocation = -1;
        failed = g_calls.failed;
        ExpectPatchedFor(!failed);
        ExpectNothingKept();
    }
    EXPECT_GT(failAt, 3) << "the pass allocates the path, the document and its entries";
}

// The game's code jumps into the DLL long after Init: whoever frees the library, as often as
// they like, it must stay mapped.
TEST_F(ShippedDll, StaysLoadedAfterInitWhateverFreesIt) {
    RunInit(folder_.Path().c_str());
    for (int i = 0; i < 64 && FreeLibrary(Module()); ++i) {
    }
    MEMORY_BASIC_INFORMATION info{};
    ASSERT_NE(VirtualQuery(Dll().plugin.modInfo, &info, sizeof info), 0u);
    ASSERT_EQ(info.State, static_cast<DWORD>(MEM_COMMIT)) << "the DLL was unmapped";
    EXPECT_EQ(info.Type, static_cast<DWORD>(MEM_IMAGE));
    EXPECT_EQ(Dll().plugin.modInfo[0], 5u);
    ASSERT_NE(VirtualQuery(reinterpret_cast<void*>(std::uintptr_t{Dll().costumeLoadHook}), &info,
                           sizeof info),
              0u);
    EXPECT_EQ(info.State, static_cast<DWORD>(MEM_COMMIT)) << "the costume jump leads nowhere";
}

}  // namespace
