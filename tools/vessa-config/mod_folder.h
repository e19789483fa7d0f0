// Which folder `check` reads, and how its path is shown: the mod folder the tool came in when
// none is given, the folder of a config.ini given in its place, and config.ini's path as a
// person reads it. Plain functions of paths and of what stands at them (files::KindOf), so
// they are tested anywhere.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/player_io/files.h"

// What stands at a path, as files::KindOf tells it.
using KindOfPath = std::function<files::Kind(const std::string&)>;
// The names of the folders in a folder, as files::FolderNamesIn tells them.
using FolderNamesOf = std::function<std::vector<std::string>(const std::string&)>;

// The folder holding `path` when it names a file config.ini (letter case aside, as Windows
// names go); "" for any other name.
std::string FolderOfConfig(std::string_view path);

struct DefaultFolder {
    std::string path;  // "" when no mod folder was found
    std::string why;   // how it was found
};

// The folder `check` reads when none is given, found from the executable's place, in this
// order: the folder above the tool's own when it holds config.ini or VessaAltCostume.dll (the
// mod folder the tool came in, as tools\vessa-config.exe); VessaAltCostume beside the tool's
// folder when it is a mod folder; the tool's own folder when it holds config.ini; else none.
// Paths keep the separator the executable's path uses.
DefaultFolder ChooseDefaultFolder(std::string_view exePath, const KindOfPath& kindOf);

// "<folder><separator>config.ini" without doubled separators, for a person to read; on
// Windows every '/' is shown as '\'.
std::string ShownConfigPath(const std::string& folder, char separator);

// The plug-in's file and the folder it ships in.
inline constexpr std::string_view kPluginFileName = "VessaAltCostume.dll";
inline constexpr std::string_view kModFolderName = "VessaAltCostume";
// What Explorer, which hides known file name endings, shows as config.ini.
inline constexpr std::string_view kConfigTxtName = "config.ini.txt";

// Whether `folder` is a mod folder, the only kind that gets a verdict: it holds config.ini (or
// config.ini.txt) or VessaAltCostume.dll.
bool IsModFolder(std::string_view folder, const KindOfPath& kindOf);

// The mod folder that `folder` holds when it is none itself: VessaAltCostume in it (the game's
// mods folder, or the folder "Extract all" made from the zip), else VessaAltCostume in a
// folder VessaAltCostume-<version> in it (a mods folder "Extract all" was run in). "" when it
// holds neither.
std::string ModFolderWithin(std::string_view folder, const KindOfPath& kindOf,
                            const FolderNamesOf& folderNamesIn);

// The folder Windows' "Extract all" made from the release zip when `modFolder` (a full path)
// stands right in it: a folder named VessaAltCostume-<version>, which keeps the mod one level
// too deep for the mod loader. Its path, or "" for any other layout.
std::string ExtractAllFolder(std::string_view modFolder);

// The temporary folder Windows unpacks a zip into to run a program straight from it, when
// `path` lies in one: the path up to its folder named Temp<N>_<name>.zip. "" otherwise.
std::string ZipTempFolder(std::string_view path);
