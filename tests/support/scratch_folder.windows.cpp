#include <windows.h>

#include <string>

#include "tests/support/scratch_folder.h"

namespace test_support {

ScratchFolder::ScratchFolder(std::string_view prefix) {
    char temp[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof temp, temp);  // ends in a backslash
    if (length == 0 || length > MAX_PATH) {
        return;
    }
    // CreateDirectory fails on a name that exists, so the first free suffix is ours alone.
    const unsigned long long seed = GetTickCount64() ^ (GetCurrentProcessId() * 2654435761ull);
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        const std::string path = std::string(temp, length) + std::string(prefix) + "-" +
                                 std::to_string((seed + attempt) % 1000000);
        if (CreateDirectoryA(path.c_str(), nullptr)) {
            path_ = path;
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            return;
        }
    }
}

}  // namespace test_support
