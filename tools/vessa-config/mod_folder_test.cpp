#include "tools/vessa-config/mod_folder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/case_names.h"

namespace {

// A file system of the given folders and files, and nothing else, as files::KindOf tells it.
KindOfPath Holding(const std::set<std::string>& folders, const std::set<std::string>& files) {
    return [folders, files](const std::string& path) {
        return folders.count(path) > 0 ? files::Kind::kFolder
               : files.count(path) > 0 ? files::Kind::kFile
                                       : files::Kind::kNothing;
    };
}

// The names of the given folders that stand directly in a folder, as files::FolderNamesIn
// tells them.
FolderNamesOf NamesIn(const std::set<std::string>& folders) {
    return [folders](const std::string& path) {
        std::vector<std::string> names;
        for (const std::string& folder : folders) {
            if (folder.size() > path.size() + 1 && folder.starts_with(path + "\\") &&
                folder.find('\\', path.size() + 1) == std::string::npos) {
                names.push_back(folder.substr(path.size() + 1));
            }
        }
        return names;
    };
}

TEST(ModFolder, AFileNamedConfigIniStandsForItsFolder) {
    const struct {
        const char* path;
        const char* folder;  // "" for a file that is no config.ini
    } cases[] = {
        {"C:\\mods\\VessaAltCostume\\config.ini", "C:\\mods\\VessaAltCostume"},
        {"C:\\mods\\VessaAltCostume\\CONFIG.INI", "C:\\mods\\VessaAltCostume"},
        {"/home/p/VessaAltCostume/config.ini", "/home/p/VessaAltCostume"},
        {"config.ini", "."},
        {"/config.ini", "/"},
        {"C:\\mods\\VessaAltCostume\\README.txt", ""},
        {"C:\\mods\\VessaAltCostume\\config.ini.txt", ""},
        {"C:\\mods\\myconfig.ini", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderOfConfig(c.path), c.folder) << c.path;
    }
}

// config.ini's path as a person reads it: the platform's separators, none doubled, but
// the two that open a network path.
TEST(ModFolder, ShowsConfigIniPathWithTheSeparatorsOfThePlatform) {
    const struct {
        const char* folder;
        char separator;
        const char* shown;
    } cases[] = {
        {"C:\\mods\\VessaAltCostume", '\\', "C:\\mods\\VessaAltCostume\\config.ini"},
        {"C:\\mods\\VessaAltCostume\\", '\\', "C:\\mods\\VessaAltCostume\\config.ini"},
        {"C:/mods//VessaAltCostume/", '\\', "C:\\mods\\VessaAltCostume\\config.ini"},
        {"\\\\server\\share\\mods", '\\', "\\\\server\\share\\mods\\config.ini"},
        {"/home/p//VessaAltCostume", '/', "/home/p/VessaAltCostume/config.ini"},
        {"/home/p/back\\slash", '/', "/home/p/back\\slash/config.ini"},
        {"", '/', "/config.ini"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownConfigPath(c.folder, c.separator), c.shown) << c.folder;
    }
}

struct FolderCase {
    const char* what;
    std::string exePath;
    std::set<std::string> folders;  // those that exist
    std::set<std::string> files;    // those that exist
    std::string chosen;             // "" when no mod folder is found
    std::string why;
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.what;
}

class DefaultModFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(DefaultModFolder, FindsTheModFolderTheToolCameInFirst) {
    const FolderCase& c = GetParam();
    const DefaultFolder chosen = ChooseDefaultFolder(c.exePath, Holding(c.folders, c.files));
    EXPECT_EQ(chosen.path, c.chosen);
    EXPECT_EQ(chosen.why, c.why);
}

const std::string kCameIn = "the mod folder the tool came in, the folder above its own";
const std::string kBeside = "the mod folder VessaAltCostume beside the tool's own folder";
const std::string kOwn = "the folder the tool is in, which holds a config.ini";

INSTANTIATE_TEST_SUITE_P(
    Layouts, DefaultModFolder,
    testing::Values(
        FolderCase{"inside the mod folder, as the zip lays it out",
                   "C:\\Downloads\\VessaAltCostume\\tools\\vessa-config.exe",
                   {},
                   {"C:\\Downloads\\VessaAltCostume\\config.ini"},
                   "C:\\Downloads\\VessaAltCostume",
                   kCameIn},
        FolderCase{"inside a mod folder whose config.ini was deleted",
                   "C:\\Games\\mods\\VessaAltCostume\\tools\\vessa-config.exe",
                   {"C:\\Games\\mods\\VessaAltCostume\\VessaAltCostume"},
                   {"C:\\Games\\mods\\VessaAltCostume\\VessaAltCostume.dll"},
                   "C:\\Games\\mods\\VessaAltCostume",
                   kCameIn},
        FolderCase{"tools beside the mod folder, the old layout",
                   "C:\\Downloads\\tools\\vessa-config.exe",
                   {"C:\\Downloads\\VessaAltCostume"},
                   {"C:\\Downloads\\VessaAltCostume\\config.ini"},
                   "C:\\Downloads\\VessaAltCostume",
                   kBeside},
        FolderCase{"tools beside an empty VessaAltCostume, which is no mod folder",
                   "C:\\Downloads\\tools\\vessa-config.exe",
                   {"C:\\Downloads\\VessaAltCostume"},
                   {},
                   "",
                   ""},
        FolderCase{"copied into the mod folder itself",
                   "C:\\Games\\mods\\VessaAltCostume\\vessa-config.exe",
                   {},
                   {"C:\\Games\\mods\\VessaAltCostume\\config.ini"},
                   "C:\\Games\\mods\\VessaAltCostume",
                   kOwn},
        FolderCase{"a config.ini that is a folder is no mod folder",
                   "C:\\x\\tools\\vessa-config.exe",
                   {"C:\\x\\config.ini", "C:\\x\\tools\\config.ini"},
                   {},
                   "",
                   ""},
        FolderCase{"tools alone", "C:\\Downloads\\tools\\vessa-config.exe", {}, {}, "", ""},
        FolderCase{"slashes",
                   "/opt/vessa/VessaAltCostume/tools/vessa-config",
                   {},
                   {"/opt/vessa/VessaAltCostume/config.ini"},
                   "/opt/vessa/VessaAltCostume",
                   kCameIn},
        FolderCase{"in a drive's root", "C:\\vessa-config.exe", {}, {"C:\\config.ini"}, "C:", kOwn},
        FolderCase{"own path unknown", "", {}, {}, "", ""}),
    test_support::NameFromWhat{});

// Only a mod folder gets a verdict; the folder that holds one (mods, the folder "Extract all"
// made, or a mods folder "Extract all" ran in) has that one checked.
TEST(ModFolder, IsToldByConfigIniOrThePluginAndAFolderHoldingOneIsNamed) {
    const struct {
        const char* what;
        std::set<std::string> files;
        std::set<std::string> folders;
        bool isModFolder;
        const char* within;  // the mod folder C:\m holds, "" for none
    } cases[] = {
        {"config.ini", {"C:\\m\\config.ini"}, {}, true, ""},
        {"config.ini saved as .txt", {"C:\\m\\config.ini.txt"}, {}, true, ""},
        {"the DLL alone", {"C:\\m\\VessaAltCostume.dll"}, {}, true, ""},
        {"config.ini that is a folder", {}, {"C:\\m\\config.ini"}, true, ""},
        {"the mods folder",
         {"C:\\m\\VessaAltCostume\\config.ini"},
         {"C:\\m\\VessaAltCostume"},
         false,
         "C:\\m\\VessaAltCostume"},
        {"the mods folder, Extract all run in it",
         {"C:\\m\\VessaAltCostume-1.1.0\\VessaAltCostume\\VessaAltCostume.dll"},
         {"C:\\m\\VessaAltCostume-1.1.0", "C:\\m\\VessaAltCostume-1.1.0\\VessaAltCostume"},
         false,
         "C:\\m\\VessaAltCostume-1.1.0\\VessaAltCostume"},
        {"a folder named as no release",
         {"C:\\m\\Vessa-old\\VessaAltCostume\\config.ini"},
         {"C:\\m\\Vessa-old", "C:\\m\\Vessa-old\\VessaAltCostume"},
         false,
         ""},
        {"an empty VessaAltCostume", {}, {"C:\\m\\VessaAltCostume"}, false, ""},
        {"a file named VessaAltCostume", {"C:\\m\\VessaAltCostume"}, {}, false, ""},
        {"anything else", {"C:\\m\\README.txt"}, {"C:\\m\\tools"}, false, ""},
    };
    for (const auto& c : cases) {
        const KindOfPath kindOf = Holding(c.folders, c.files);
        EXPECT_EQ(IsModFolder("C:\\m", kindOf), c.isModFolder) << c.what;
        EXPECT_EQ(ModFolderWithin("C:\\m", kindOf, NamesIn(c.folders)), c.within) << c.what;
    }
}

TEST(ModFolder, TellsTheLayoutExtractAllMakes) {
    const struct {
        const char* modFolder;
        const char* extracted;  // "" for none
    } cases[] = {
        {"C:\\Game\\mods\\VessaAltCostume-1.1.0\\VessaAltCostume",
         "C:\\Game\\mods\\VessaAltCostume-1.1.0"},
        {"C:\\Game\\mods\\vessaaltcostume-1.1.0 (2)\\VessaAltCostume\\",
         "C:\\Game\\mods\\vessaaltcostume-1.1.0 (2)"},
        {"/home/p/Downloads/VessaAltCostume-2.0/VessaAltCostume",
         "/home/p/Downloads/VessaAltCostume-2.0"},
        {"C:\\Game\\mods\\VessaAltCostume", ""},  // the normal install
        {"C:\\Game\\mods\\VessaAltCostume-old\\VessaAltCostume", ""},
        {"C:\\Game\\mods\\VessaAltCostume-\\VessaAltCostume", ""},
        {"VessaAltCostume", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractAllFolder(c.modFolder), c.extracted) << c.modFolder;
    }
}

// Explorer runs a program from inside a zip out of %TEMP%\Temp<N>_<zip's name>.
TEST(ModFolder, TellsTheTemporaryFolderAZipIsRunFrom) {
    const struct {
        const char* path;
        const char* temporary;  // "" for none
    } cases[] = {
        {"C:\\Users\\p\\AppData\\Local\\Temp\\Temp1_VessaAltCostume-1.1.0.zip\\"
         "VessaAltCostume\\tools\\vessa-config.exe",
         "C:\\Users\\p\\AppData\\Local\\Temp\\Temp1_VessaAltCostume-1.1.0.zip"},
        {"C:\\Temp\\temp12_x.ZIP\\vessa-config.exe", "C:\\Temp\\temp12_x.ZIP"},
        {"C:\\Games\\mods\\VessaAltCostume\\tools\\vessa-config.exe", ""},
        {"C:\\Temp\\Temp_x.zip\\vessa-config.exe", ""},     // no number
        {"C:\\Temp\\Temp1_.zip\\vessa-config.exe", ""},     // no name
        {"C:\\Temp\\Temp1_x.zip.d\\vessa-config.exe", ""},  // not the zip's own name
        {"C:\\Temp1\\x.zip\\vessa-config.exe", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZipTempFolder(c.path), c.temporary) << c.path;
    }
}

}  // namespace
