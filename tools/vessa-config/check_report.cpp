#include "tools/vessa-config/check_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "ini/ini_document.h"
#include "ini/ini_dump.h"
#include "ini/ini_file.h"
#include "plugin/jiggle_setting.h"
#include "tools/player_io/files.h"
#include "tools/player_io/mod_paths.h"
#include "tools/vessa-config/findings.h"
#include "tools/vessa-config/line_rules.h"
#include "tools/vessa-config/mod_folder.h"

void CheckConfigFile(const IniDocument& document, const PluginOpening& opening, std::FILE* binary,
                     TextMode mode, ConfigCheck& check) {
    const PluginOpen open = opening.open;
    check.useJiggle = plugin::UseJiggle(document);
    check.findings.clear();
    check.moreFindings = 0;

    Findings findings;
    LineFacts lines;
    bool readable = true;
    if (binary != nullptr) {
        lines = CheckLines(binary, mode, document.FindSection(plugin::kConfigSection) != nullptr,
                           findings);
        readable = std::ferror(binary) == 0;
    }

    const IniSection* section = document.FindSection(plugin::kConfigSection);
    const std::string_view* value =
        section != nullptr ? section->FindValue(plugin::kUseJiggleKey) : nullptr;
    // Lines are named only where the retraced reads agree with the document.
    const bool placed =
        value != nullptr && lines.decidingLine != 0 && lines.decidingValue == *value;
    const std::string setting =
        value == nullptr
            ? std::string()
            : (placed ? "config.ini:" + std::to_string(lines.decidingLine) + " decides with "
                      : SectionHeader(plugin::kConfigSection) + " has ") +
                  "UseJiggle=" + ShownBytes(*value) + (value->empty() ? " (an empty value)" : "");

    if (check.useJiggle) {
        check.verdict = "UseJiggle is ON: " + setting + "; the game's jiggle set-up runs";
    } else if (open == PluginOpen::kMissing) {
        check.verdict = "UseJiggle is OFF: there is no config.ini to open";
    } else if (open == PluginOpen::kFolder) {
        check.verdict =
            "UseJiggle is OFF: config.ini is a folder here, not a file, so the "
            "plug-in reads nothing";
    } else if (open == PluginOpen::kPathNotHeld) {
        check.verdict =
            "UseJiggle is OFF: the plug-in cannot open config.ini, as the folder's "
            "path holds characters the system's code page cannot hold";
    } else if (open == PluginOpen::kFailed) {
        check.verdict = "UseJiggle is OFF: the plug-in cannot open config.ini: " + opening.why;
    } else if (!readable) {
        check.verdict = "UseJiggle is OFF: config.ini opened but could not be read";
    } else if (section == nullptr) {
        check.verdict =
            "UseJiggle is OFF: config.ini has no section " + SectionHeader(plugin::kConfigSection);
    } else if (value == nullptr) {
        check.verdict =
            "UseJiggle is OFF: " + SectionHeader(plugin::kConfigSection) +
            (lines.sectionLine != 0 ? " (config.ini:" + std::to_string(lines.sectionLine) + ")"
                                    : std::string()) +
            " has no key UseJiggle";
    } else {
        check.verdict =
            "UseJiggle is OFF: " + setting + ", and only \"true\" (any letter case) turns it on";
    }
    if (!check.useJiggle) {
        check.verdict += "; the game's jiggle set-up is passed over";
    }
    // Where the plug-in reads nothing, no line written in the file turns the setting on.
    check.findings =
        findings.Shown(placed ? lines.decidingLine : 0, check.useJiggle,
                       opening.open == PluginOpen::kOpened && opening.reads, check.moreFindings);
}

namespace {

// Why the plug-in's fopen of `path` fails, in the system's words: the same open again.
std::string WhyItDoesNotOpen(const std::string& path) {
    errno = 0;
    std::FILE* file = OpenIniFile(path, "r");
    if (file != nullptr) {
        std::fclose(file);
        return "it opened on a second try";
    }
    return std::strerror(errno);
}

}  // namespace

bool CheckConfigFolder(const std::string& folder, ConfigCheck& check, std::string& error) {
    std::string why;
    if (!files::CanListFolder(folder, why)) {
        error = "cannot read the folder '" + folder + "': " + why;
        return false;
    }
    check = ConfigCheck{};
    // What Init runs: the folder as the mod loader hands it over (full, in the code page),
    // then the same path, reader and test.
    const std::string full = mod_paths::FullPath(folder);
    check.path = ShownConfigPath(full, mod_paths::kSeparator);
    std::string lost;
    const std::string pluginPath = plugin::ConfigPath(mod_paths::CodePageForm(full, lost));
    const std::string configIni = mod_paths::InFolder(full, plugin::kConfigFileName);
    const files::Kind kind = files::KindOf(configIni);

    PluginOpening opening;
    std::optional<IniDocument> document;
    if (kind == files::Kind::kNothing) {
        opening.open = PluginOpen::kMissing;
    } else if (kind == files::Kind::kFolder) {
        opening.open = PluginOpen::kFolder;
    } else {
        document.emplace(pluginPath);
        // A document that was loaded holds at least the implicit section.
        if (document->SectionCount() == 0) {
            opening.open = lost.empty() ? PluginOpen::kFailed : PluginOpen::kPathNotHeld;
            opening.why = WhyItDoesNotOpen(pluginPath);
        }
    }

    if (!lost.empty()) {
        check.notes.push_back(
            "warning: the folder's path holds " + lost +
            ", which the system's code page cannot hold; the mod loader hands the plug-in its "
            "folder in that code page, so it cannot open config.ini; move the game to a folder "
            "whose path has only plain letters");
    }
    if (const std::size_t length =
            mod_paths::Utf16Length(full) + 1 + plugin::kConfigFileName.size();
        length >= mod_paths::kMaxPath) {
        opening.reads = false;
        check.notes.push_back(
            "warning: config.ini's path is " + std::to_string(length) +
            " characters long; Windows opens a path of " + std::to_string(mod_paths::kMaxPath) +
            " characters or more only for programs made for long paths, so the game's fopen "
            "most likely fails here and the plug-in reads nothing; move the game to a folder "
            "with a shorter path");
    }
    if (opening.open == PluginOpen::kFailed) {
        check.notes.push_back(
            "warning: config.ini is there, but it does not open for reading: close any program "
            "that holds it open, make sure your account may read it (its Properties > "
            "Security), then check again");
    }
    if (kind == files::Kind::kNothing &&
        files::KindOf(mod_paths::InFolder(full, kConfigTxtName)) == files::Kind::kFile) {
        check.notes.push_back(
            "warning: there is a config.ini.txt here, which is not config.ini: Explorer hides "
            "the ending .txt; rename it to config.ini (Explorer's View menu shows file name "
            "extensions)");
    }
    if (const std::string extracted = ExtractAllFolder(full); !extracted.empty()) {
        check.notes.push_back(
            "warning: this mod folder stands inside " + mod_paths::ShownPath(extracted) +
            ", the folder Windows' \"Extract all\" made from the zip, one level too deep for "
            "the mod loader; move the folder VessaAltCostume up into the game's mods folder");
    }
    if (files::KindOf(mod_paths::InFolder(full, kPluginFileName)) != files::Kind::kFile) {
        check.notes.push_back(
            "warning: VessaAltCostume.dll is not in this folder, so the game loads no plug-in "
            "from it and nothing of this verdict happens in the game; copy the whole folder "
            "VessaAltCostume from the zip again (a virus scanner may have removed the DLL)");
    }

    const IniDocument unopened;
    const bool opened = opening.open == PluginOpen::kOpened && document.has_value();
    std::FILE* file = kind == files::Kind::kFile ? files::OpenBinary(configIni) : nullptr;
    CheckConfigFile(opened ? *document : unopened, opening, file, kPlatformTextMode, check);
    if (file != nullptr) {
        std::fclose(file);
    }
    return true;
}

std::string ReportText(const ConfigCheck& check) {
    std::string text = "Checked " + check.path + "\n" + check.verdict + ".\n";
    for (const std::string& note : check.notes) {
        text += note + "\n";
    }
    for (const std::string& finding : check.findings) {
        text += finding + "\n";
    }
    if (check.moreFindings != 0) {
        text += "... and " + std::to_string(check.moreFindings) +
                " more findings; fix the ones above and check again.\n";
    }
    return text;
}
