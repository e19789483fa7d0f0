#include "tools/player_io/mod_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Windows counts a path's length in UTF-16 units: one a character, two beyond U+FFFF.
TEST(ModPaths, CountAPathsLengthAsWindowsDoes) {
    EXPECT_EQ(mod_paths::Utf16Length(""), 0u);
    EXPECT_EQ(mod_paths::Utf16Length("C:\\mods"), 7u);
    EXPECT_EQ(mod_paths::Utf16Length("Kost\u00fcm"), 6u);
    EXPECT_EQ(mod_paths::Utf16Length("\u03a9\u30b2"), 2u);
    EXPECT_EQ(mod_paths::Utf16Length("\U0001F600x"), 3u);
}

// A name joins a folder with the separator the folder's path already uses, so a Windows path
// keeps its form on any platform.
TEST(ModPaths, JoinANameToAFolderInItsOwnForm) {
    EXPECT_EQ(mod_paths::InFolder("C:\\m", "config.ini"), "C:\\m\\config.ini");
    EXPECT_EQ(mod_paths::InFolder("C:\\", "config.ini"), "C:\\config.ini");
    EXPECT_EQ(mod_paths::InFolder("/home/p/m", "config.ini"), "/home/p/m/config.ini");
}

// The mod loader hands a full path: a relative one is taken from the current folder.
TEST(ModPaths, MakeARelativeFolderFull) {
    const std::string here = mod_paths::FullPath(".");
    EXPECT_EQ(here, mod_paths::FullPath(std::filesystem::current_path().string()));
    EXPECT_EQ(mod_paths::FullPath("no-such-folder"),
              here + mod_paths::kSeparator + "no-such-folder");
    EXPECT_EQ(mod_paths::FullPath(""), "");
}

#ifdef _WIN32
// From Windows' path limit on, a path takes the prefix that lifts the limit, on its full form
// (the prefix turns off Windows' own clean-up of "/", ".." and a relative path); a shorter one
// goes to Windows as it is.
TEST(ModPaths, LiftWindowsPathLimitFromItsLengthOn) {
    const std::string under(256, 'x');  // C:\ and these: 259 characters, one short of the limit
    const std::wstring wideUnder(under.begin(), under.end());
    const struct {
        std::string path;
        std::wstring wide;
    } cases[] = {
        {"C:\\" + under, L"C:\\" + wideUnder},
        {"C:/mods/../" + under, L"C:/mods/../" + wideUnder},
        {"C:\\" + under + "y", L"\\\\?\\C:\\" + wideUnder + L"y"},
        {"C:/mods/../" + under + "y", L"\\\\?\\C:\\" + wideUnder + L"y"},
        {under + "y", L"\\\\?\\" + mod_paths::Widen(mod_paths::FullPath(under + "y"))},
        {"\\\\server\\share\\" + under, L"\\\\?\\UNC\\server\\share\\" + wideUnder},
        {"\\\\?\\C:\\x", L"\\\\?\\C:\\x"},
        {"C:\\Ω", L"C:\\\u03a9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mod_paths::WidePath(c.path), c.wide) << c.path;
    }
}
#endif

}  // namespace
