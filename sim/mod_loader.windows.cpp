// The mod loader in a Windows program: it finds the DLL in the mod folder and loads it with
// Windows' own loader, then looks up the two exports by name.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "sim/mod_loader.h"
#include "tools/player_io/mod_paths.h"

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
    WIN32_FIND_DATAW entry{};
    HANDLE search =
        FindFirstFileW(mod_paths::WidePath(mod_paths::InFolder(folder, "*.dll")).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return found;
    }
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            found.push_back(mod_paths::InFolder(
                folder, mod_paths::Narrow(entry.cFileName, wcslen(entry.cFileName))));
        }
    } while (FindNextFileW(search, &entry));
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
    const std::wstring path = mod_paths::WidePath(file);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    std::vector<char> info(size);
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, info.data())) {
        return "";
    }
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT bytes = 0;
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translations), &bytes) ||
        bytes < sizeof(Translation)) {
        return "";
    }
    const auto text = [&](const wchar_t* name) -> std::string {
        wchar_t key[64];
        std::swprintf(key, sizeof key / sizeof key[0], L"\\StringFileInfo\\%04x%04x\\%ls",
                      translations->language, translations->codePage, name);
        wchar_t* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(info.data(), key, reinterpret_cast<void**>(&value), &length) ||
            length == 0) {
            return "";
        }
        return mod_paths::Narrow(value, wcslen(value));
    };
    const std::string product = text(L"ProductName");
    const std::string version = text(L"FileVersion");
    if (product.empty() && version.empty()) {
        return "";
    }
    return product.empty() || version.empty() ? product + version : product + " " + version;
}

// The preferred base and image size from the DLL's headers, read from the file as bytes
// (Wine maps no data file by a path of MAX_PATH characters or more); false when the file is
// not a 32-bit Windows DLL.
bool ReadImageHeaders(const std::string& file, Plugin& plugin) {
    const HANDLE handle =
        CreateFileW(mod_paths::WidePath(file).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    std::vector<std::uint8_t> bytes(4096);  // the headers lie in the file's first page
    DWORD read = 0;
    const bool wasRead =
        ReadFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) != 0;
    CloseHandle(handle);
    bytes.resize(wasRead ? read : 0);

    IMAGE_DOS_HEADER dos{};
    IMAGE_NT_HEADERS32 nt{};
    if (bytes.size() < sizeof dos) {
        return false;
    }
    std::memcpy(&dos, bytes.data(), sizeof dos);
    const auto ntAt = static_cast<std::size_t>(dos.e_lfanew);
    if (dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew < 0 || ntAt > bytes.size() ||
        bytes.size() - ntAt < sizeof nt) {
        return false;
    }
    std::memcpy(&nt, bytes.data() + ntAt, sizeof nt);
    const bool is32BitDll = nt.Signature == IMAGE_NT_SIGNATURE &&
                            nt.FileHeader.Machine == IMAGE_FILE_MACHINE_I386 &&
                            (nt.FileHeader.Characteristics & IMAGE_FILE_DLL) != 0;
    if (is32BitDll) {
        plugin.preferredBase = nt.OptionalHeader.ImageBase;
        plugin.size = nt.OptionalHeader.SizeOfImage;
    }
    return is32BitDll;
}

}  // namespace

Plugin LoadPlugin(const std::string& folder) {
    Plugin plugin;
    const std::vector<std::string> dlls = DllsIn(folder);
    if (dlls.size() != 1) {
        const std::string shown = mod_paths::ShownPath(folder);
        plugin.error = dlls.empty() ? "no .dll file in " + shown
                                    : "more than one .dll file in " + shown + ": " + NamesOf(dlls) +
                                          "; a mod folder holds one plug-in";
        return plugin;
    }
    plugin.file = dlls.front();
    if (!ReadImageHeaders(plugin.file, plugin)) {
        plugin.error = mod_paths::ShownPath(plugin.file) + " is not a 32-bit Windows DLL";
        return plugin;
    }
    plugin.version = VersionResource(plugin.file);
    // The game has its own DLLs, and a player's other mods theirs: the plug-in cannot count on
    // its preferred base. Taking that range first makes the loader rebase it, so code that
    // assumed the preferred base would go wrong here too.
    void* taken = VirtualAlloc(reinterpret_cast<void*>(std::uintptr_t{plugin.preferredBase}),
                               plugin.size, MEM_RESERVE, PAGE_NOACCESS);
    HMODULE module = LoadLibraryW(mod_paths::WidePath(plugin.file).c_str());
    if (taken != nullptr) {
        VirtualFree(taken, 0, MEM_RELEASE);  // it has served once the DLL lies elsewhere
    }
    if (module == nullptr) {
        plugin.error = "Windows cannot load " + mod_paths::ShownPath(plugin.file) + " (error " +
                       std::to_string(GetLastError()) + ")";
        return plugin;
    }
    plugin.base = static_cast<host::Address>(reinterpret_cast<std::uintptr_t>(module));
    plugin.init =
        reinterpret_cast<InitFunction>(reinterpret_cast<void*>(GetProcAddress(module, "Init")));
    plugin.modInfo = reinterpret_cast<const std::uint32_t*>(
        reinterpret_cast<void*>(GetProcAddress(module, "KorvModInfo")));
    if (plugin.init == nullptr || plugin.modInfo == nullptr) {
        plugin.error = mod_paths::ShownPath(plugin.file) + " does not export " +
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
