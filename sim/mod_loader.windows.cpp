// The mod loader in a Windows program: it finds the DLL in the mod folder and loads it with
// Windows' own loader, then looks up the two exports by name.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "sim/mod_loader.h"

namespace sim {
namespace {

std::string Hex(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

// The .dll files directly in `folder`, with the folder in front.
std::vector<std::string> DllsIn(const std::string& folder) {
    std::vector<std::string> found;
    WIN32_FIND_DATAA entry{};
    HANDLE search = FindFirstFileA(PathInFolder(folder, "*.dll").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return found;
    }
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            found.push_back(PathInFolder(folder, entry.cFileName));
        }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return found;
}

// The .dll files' names, without the folder, in name order.
std::string NamesOf(const std::vector<std::string>& files) {
    std::vector<std::string> names;
    for (const std::string& file : files) {
        names.push_back(file.substr(file.find_last_of("\\/") + 1));
    }
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& name : names) {
        list += (list.empty() ? "" : ", ") + name;
    }
    return list;
}

// "ProductName FileVersion" from the version resource of `file`, in its first language; ""
// when the file has none.
std::string VersionResource(const std::string& file) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &handle);
    std::vector<char> info(size);
    if (size == 0 || !GetFileVersionInfoA(file.c_str(), 0, size, info.data())) {
        return "";
    }
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT bytes = 0;
    if (!VerQueryValueA(info.data(), "\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translations), &bytes) ||
        bytes < sizeof(Translation)) {
        return "";
    }
    const auto text = [&](const char* name) -> std::string {
        char path[64];
        std::snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\%s", translations->language,
                      translations->codePage, name);
        char* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(info.data(), path, reinterpret_cast<void**>(&value), &length) ||
            length == 0) {
            return "";
        }
        return value;
    };
    const std::string product = text("ProductName");
    const std::string version = text("FileVersion");
    if (product.empty() && version.empty()) {
        return "";
    }
    return product.empty() || version.empty() ? product + version : product + " " + version;
}

// The preferred base and image size from the DLL's headers, mapped as plain data; false when
// the file is not a 32-bit Windows image.
bool ReadImageHeaders(const std::string& file, Plugin& plugin) {
    HMODULE data = LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (data == nullptr) {
        return false;
    }
    // A data-file mapping's handle has its low bits set; the file's bytes start at the page.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(
        reinterpret_cast<std::uintptr_t>(data) & ~std::uintptr_t{0xFFFF});
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(bytes + dos->e_lfanew);
    const bool is32BitDll = dos->e_magic == IMAGE_DOS_SIGNATURE &&
                            nt->Signature == IMAGE_NT_SIGNATURE &&
                            nt->FileHeader.Machine == IMAGE_FILE_MACHINE_I386 &&
                            (nt->FileHeader.Characteristics & IMAGE_FILE_DLL) != 0;
    if (is32BitDll) {
        plugin.preferredBase = nt->OptionalHeader.ImageBase;
        plugin.size = nt->OptionalHeader.SizeOfImage;
    }
    FreeLibrary(data);
    return is32BitDll;
}

}  // namespace

std::string PathInFolder(const std::string& folder, const std::string& name) {
    const bool slashes =
        folder.find('\\') == std::string::npos && folder.find('/') != std::string::npos;
    return folder + (slashes ? '/' : '\\') + name;
}

Plugin LoadPlugin(const std::string& folder) {
    Plugin plugin;
    const std::vector<std::string> dlls = DllsIn(folder);
    if (dlls.size() != 1) {
        plugin.error = dlls.empty() ? "no .dll file in " + folder
                                    : "more than one .dll file in " + folder + ": " +
                                          NamesOf(dlls) + "; a mod folder holds one plug-in";
        return plugin;
    }
    plugin.file = dlls.front();
    if (!ReadImageHeaders(plugin.file, plugin)) {
        plugin.error = plugin.file + " is not a 32-bit Windows DLL";
        return plugin;
    }
    plugin.version = VersionResource(plugin.file);
    // The game has its own DLLs, and a player's other mods theirs: the plug-in cannot count on
    // its preferred base. Taking that range first makes the loader rebase it, so code that
    // assumed the preferred base would go wrong here too.
    void* taken = VirtualAlloc(reinterpret_cast<void*>(std::uintptr_t{plugin.preferredBase}),
                               plugin.size, MEM_RESERVE, PAGE_NOACCESS);
    HMODULE module = LoadLibraryA(plugin.file.c_str());
    if (taken != nullptr) {
        VirtualFree(taken, 0, MEM_RELEASE);  // it has served once the DLL lies elsewhere
    }
    if (module == nullptr) {
        plugin.error = "Windows cannot load " + plugin.file + " (error " +
                       std::to_string(GetLastError()) + ")";
        return plugin;
    }
    plugin.base = static_cast<host::Address>(reinterpret_cast<std::uintptr_t>(module));
    plugin.init =
        reinterpret_cast<InitFunction>(reinterpret_cast<void*>(GetProcAddress(module, "Init")));
    plugin.modInfo = reinterpret_cast<const std::uint32_t*>(
        reinterpret_cast<void*>(GetProcAddress(module, "KorvModInfo")));
    if (plugin.init == nullptr || plugin.modInfo == nullptr) {
        plugin.error = plugin.file + " does not export " +
                       (plugin.init == nullptr ? "Init" : "KorvModInfo") +
                       ", which the mod loader needs";
    }
    return plugin;
}

std::string NameOfCode(const Plugin& plugin, host::Address address) {
    if (plugin.base == 0 || address < plugin.base || address - plugin.base >= plugin.size) {
        return "outside " + (plugin.file.empty() ? std::string("the plug-in") : plugin.file);
    }
    const std::string::size_type slash = plugin.file.find_last_of("\\/");
    return plugin.file.substr(slash == std::string::npos ? 0 : slash + 1) + "+" +
           Hex(address - plugin.base);
}

}  // namespace sim
