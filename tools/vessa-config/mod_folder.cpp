#include "tools/vessa-config/mod_folder.h"

#include <vector>

#include "plugin/jiggle_setting.h"
#include "tools/player_io/mod_paths.h"

std::string FolderOfConfig(std::string_view path) {
    const std::size_t separator = path.find_last_of("\\/");
    const std::string_view name =
        separator == std::string_view::npos ? path : path.substr(separator + 1);
    if (!plugin::EqualsIgnoringAsciiCase(name, plugin::kConfigFileName)) {
        return {};
    }
    if (separator == std::string_view::npos) {
        return ".";
    }
    return std::string(path.substr(0, separator == 0 ? 1 : separator));
}

DefaultFolder ChooseDefaultFolder(std::string_view exePath, const KindOfPath& kindOf) {
    const std::size_t exeSeparator = exePath.find_last_of("\\/");
    if (exeSeparator == std::string_view::npos) {
        return {};
    }
    const char separator = exePath[exeSeparator];
    const std::string toolFolder(exePath.substr(0, exeSeparator));
    const auto in = [separator](const std::string& folder, std::string_view name) {
        return folder + separator + std::string(name);
    };
    const std::size_t parentSeparator = toolFolder.find_last_of("\\/");
    if (parentSeparator != std::string::npos) {
        const std::string parent = toolFolder.substr(0, parentSeparator);
        if (kindOf(in(parent, plugin::kConfigFileName)) == files::Kind::kFile ||
            kindOf(in(parent, kPluginFileName)) == files::Kind::kFile) {
            return {parent, "the mod folder the tool came in, the folder above its own"};
        }
        const std::string beside = in(parent, kModFolderName);
        // A copy of the tool inside the mod folder finds that folder as its own below.
        if (beside != toolFolder && IsModFolder(beside, kindOf)) {
            return {beside, "the mod folder VessaAltCostume beside the tool's own folder"};
        }
    }
    if (kindOf(in(toolFolder, plugin::kConfigFileName)) == files::Kind::kFile) {
        return {toolFolder, "the folder the tool is in, which holds a config.ini"};
    }
    return {};
}

std::string ShownConfigPath(const std::string& folder, char separator) {
    std::string shown = mod_paths::ShownPath(folder, separator);
    if (shown.empty() || shown.back() != separator) {
        shown.push_back(separator);
    }
    return shown + std::string(plugin::kConfigFileName);
}

namespace {

// The path's folders, without the separators.
std::vector<std::string_view> PathParts(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t end = path.find_first_of("\\/");
        parts.push_back(path.substr(0, end));
        path.remove_prefix(end == std::string_view::npos ? path.size() : end + 1);
    }
    return parts;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() &&
           plugin::EqualsIgnoringAsciiCase(text.substr(0, start.size()), start);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The zip is VessaAltCostume-<version>.zip, and "Extract all" names its folder after it.
bool IsExtractAllName(std::string_view name) {
    const std::string prefix = std::string(kModFolderName) + "-";
    return StartsWithIgnoringCase(name, prefix) && name.size() > prefix.size() &&
           IsDigit(name[prefix.size()]);
}

}  // namespace

bool IsModFolder(std::string_view folder, const KindOfPath& kindOf) {
    for (const std::string_view name : {plugin::kConfigFileName, kConfigTxtName, kPluginFileName}) {
        if (kindOf(mod_paths::InFolder(folder, name)) != files::Kind::kNothing) {
            return true;
        }
    }
    return false;
}

std::string ModFolderWithin(std::string_view folder, const KindOfPath& kindOf,
                            const FolderNamesOf& folderNamesIn) {
    if (const std::string inner = mod_paths::InFolder(folder, kModFolderName);
        IsModFolder(inner, kindOf)) {
        return inner;
    }
    for (const std::string& name : folderNamesIn(std::string(folder))) {
        const std::string inner =
            mod_paths::InFolder(mod_paths::InFolder(folder, name), kModFolderName);
        if (IsExtractAllName(name) && IsModFolder(inner, kindOf)) {
            return inner;
        }
    }
    return {};
}

std::string ExtractAllFolder(std::string_view modFolder) {
    while (!modFolder.empty() && (modFolder.back() == '\\' || modFolder.back() == '/')) {
        modFolder.remove_suffix(1);
    }
    const std::size_t cut = modFolder.find_last_of("\\/");
    if (cut == std::string_view::npos) {
        return {};
    }
    const std::string_view parent = modFolder.substr(0, cut);
    const std::size_t parentCut = parent.find_last_of("\\/");
    const std::string_view name =
        parentCut == std::string_view::npos ? parent : parent.substr(parentCut + 1);
    return IsExtractAllName(name) ? std::string(parent) : std::string();
}

std::string ZipTempFolder(std::string_view path) {
    std::size_t end = 0;
    for (const std::string_view part : PathParts(path)) {
        end = static_cast<std::size_t>(part.data() - path.data()) + part.size();
        // Explorer names it Temp1_<zip's name>, the zip's own ".zip" kept.
        std::size_t digits = 4;
        while (digits < part.size() && IsDigit(part[digits])) {
            ++digits;
        }
        if (StartsWithIgnoringCase(part, "Temp") && digits > 4 && digits < part.size() &&
            part[digits] == '_' && part.size() > digits + 5 &&
            plugin::EqualsIgnoringAsciiCase(part.substr(part.size() - 4), ".zip")) {
            return std::string(path.substr(0, end));
        }
    }
    return {};
}
