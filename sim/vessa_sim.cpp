// vessa-sim: runs the plug-in inside the simulated game and tells, in plain words, what it
// patched and what the game got when it reached the patched places. vessa-sim.exe, the
// Windows build, loads the DLL in FOLDER with Windows' own loader: the file players install.
// vessa-sim, the Linux build, runs the same sources linked in.
//
//   vessa-sim[.exe] [FOLDER]     FOLDER: the mod folder (default "."), passed to Init as the
//                                mod loader passes it: in full, in the system code page
//
// Exit status: 0 when the game got through every patched place, 1 when FOLDER holds no plug-in
// the mod loader would take, 2 for wrong usage, 3 when the game stopped in a run.

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/game_layout.h"
#include "ini/ini_dump.h"
#include "ini/ini_file.h"
#include "patch/jump_record.h"
#include "plugin/jiggle_setting.h"
#include "plugin/plugin.h"
#include "sim/game.h"
#include "sim/mod_loader.h"
#include "tests/support/scratch_folder.h"
#include "tools/player_io/console.h"
#include "tools/player_io/files.h"
#include "tools/player_io/mod_paths.h"
#include "vessa_version.h"

namespace {

// The printf-formatted text written to `stream` in one piece.
void WriteFormatted(console::Stream stream, const char* format, std::va_list args) {
    std::va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) {
        return;
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    console::WriteText(stream, text);
}

// printf to standard output and to standard error, written by console::WriteText (UTF-16 to a
// console), so that a path in any script reaches the person as it is.
[[gnu::format(printf, 1, 2)]] void Out(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    WriteFormatted(console::Stream::kOut, format, args);
    va_end(args);
}
[[gnu::format(printf, 1, 2)]] void Err(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    WriteFormatted(console::Stream::kErr, format, args);
    va_end(args);
}

// What Init left at one patch site: a jump record and where it leads, or the game's code.
void PrintSite(const sim::Game& game, const sim::Plugin& plugin, const char* what,
               host::Address site) {
    const std::vector<std::uint8_t> bytes = game.CodeBytes(site, patch::kJumpRecordSize);
    Out("  %-26s %08X:", what, site);
    for (std::uint8_t b : bytes) {
        Out(" %02X", b);
    }
    const std::optional<host::Address> target = patch::JumpTargetInCode(site, bytes);
    if (!target) {
        Out("  = the game's own code, untouched\n");
        return;
    }
    Out("  = jump to %08X (%s)\n", *target, sim::NameOfCode(plugin, *target).c_str());
}

const char* LoaderName(sim::Loader loader) {
    return loader == sim::Loader::Textures ? "HostLoadTextures" : "HostLoadModel";
}

// Whether the game got through; it stops where it meets no code of its own or ours.
bool ReachCostumeSite(sim::Game& game, std::uint8_t selector) {
    constexpr std::uint32_t kSlot = 3;
    constexpr std::uint32_t kGameLeftHandle = 0x0BADF00D;
    game.FillRecord(0);
    game.SetRecordWord(host::record::kSlotIndex, kSlot);
    game.SetRecordWord(host::record::kTextureHandle, kGameLeftHandle);
    game.SetRecordWord(host::record::kModelHandle, kGameLeftHandle);
    game.SetCostumeSelector(kSlot, selector);
    const std::size_t loadsBefore = game.Loads().size();

    Out("\nThe game sets up the character in slot %u, whose costume selector is %u,\n"
        "and reaches the costume load at %08X:\n",
        kSlot, selector, host::kCostumeLoadSite);
    const sim::Cpu entry = game.EntryState();
    const sim::RunResult run = game.Run(host::kCostumeLoadSite, entry);

    for (std::size_t i = loadsBefore; i < game.Loads().size(); ++i) {
        const sim::LoadCall& call = game.Loads()[i];
        Out("  %s(\"%s\") returned handle %08X\n", LoaderName(call.loader), call.name.c_str(),
            call.handle);
    }
    if (game.Loads().size() == loadsBefore) {
        Out("  nothing was loaded\n");
    }
    if (!run.landed) {
        Out("  the game stopped: %s at %08X\n", run.trap.c_str(), run.exit.eip);
        return false;
    }
    // The record offsets come from the game's table, so the printout cannot drift from it.
    const auto printHandle = [&game](const char* what, host::Field field) {
        const std::uint32_t handle = game.RecordWord(field);
        Out("  record +%03X %-28s %08X%s\n", field.offset, what, handle,
            handle == kGameLeftHandle ? " (the game's own value, untouched)" : "");
    };
    printHandle("texture archive handle:", host::record::kTextureHandle);
    printHandle("effect archive handle:", host::record::kEffectHandle);
    printHandle("model handle:", host::record::kModelHandle);
    Out("  record +%03X %-28s %u\n", host::record::kAltCostumeFlag.offset,
        "alternate-costume flag:", game.RecordByte(host::record::kAltCostumeFlag));
    Out("  control resumed at %08X with EAX = %08X; ESP and EBP %s\n", run.exit.eip, run.exit.eax,
        run.exit.esp == entry.esp && run.exit.ebp == entry.ebp ? "unchanged" : "CHANGED");
    return true;
}

// Whether the game got through the jiggle set-up block's place.
bool ReachJiggleSite(sim::Game& game, std::uint8_t firstByte) {
    game.SetRecordByte(host::record::kFirstByte, firstByte);
    const unsigned blockRunsBefore = game.JiggleBlockRuns();
    Out("\nThe game reaches the jiggle set-up block at %08X (record +00 = %02X):\n",
        host::kJiggleSetupSite, firstByte);
    const sim::RunResult run = game.Run(host::kJiggleSetupSite, game.EntryState());
    if (!run.landed) {
        Out("  the game stopped: %s at %08X\n", run.trap.c_str(), run.exit.eip);
        return false;
    }
    Out("  the game's jiggle block %s; control resumed at %08X with EBX = %08X\n",
        game.JiggleBlockRuns() != blockRunsBefore ? "ran" : "was passed over", run.exit.eip,
        run.exit.ebx);
    return true;
}

// How much of a config.ini the demo shows: enough for any real one, little for anything else.
constexpr int kShownLines = 20;
constexpr long kShownBytes = 1024;

// The config.ini at `path` as it is, its first lines and bytes only, every byte outside
// printable ASCII (but a line's ending LF or CR LF) shown as \xNN, so that whatever the file
// holds reaches the terminal as text.
void ShowConfigBytes(const std::string& path) {
    errno = 0;
    std::FILE* f = files::OpenBinary(path);
    if (f == nullptr) {
        Out("%s is there, but it does not open to be shown (%s).\n",
            mod_paths::ShownPath(path).c_str(), std::strerror(errno));
        return;
    }
    Out("%s reads:\n", mod_paths::ShownPath(path).c_str());
    std::string shown(kShownBytes, '\0');
    shown.resize(std::fread(shown.data(), 1, shown.size(), f));
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);

    std::size_t start = 0;
    int lines = 0;
    while (start < shown.size() && lines < kShownLines) {
        const std::size_t end = shown.find('\n', start);
        std::size_t stop = end == std::string::npos ? shown.size() : end;
        if (end != std::string::npos && stop > start && shown[stop - 1] == '\r') {
            --stop;  // CR LF ends the line, as Windows writes it
        }
        Out("  | %s\n",
            EscapeIniBytes(std::string_view(shown).substr(start, stop - start)).c_str());
        start = end == std::string::npos ? shown.size() : end + 1;
        ++lines;
    }
    if (size > static_cast<long>(start)) {
        Out("  ... and %ld more bytes, not shown\n", size - static_cast<long>(start));
    }
}

// `folder` (UTF-8) as the plug-in gets it, for a person: each character of `lost` (the code
// page's losses, as mod_paths::CodePageForm lists them) as the '?' that stands for it.
std::string WithLostAsQuestionMarks(const std::string& folder, const std::string& lost) {
    const std::string spaced = " " + lost + " ";
    std::string shown;
    for (std::size_t i = 0; i < folder.size();) {
        std::size_t length = 1;  // one UTF-8 character: its lead byte and what follows it
        while (i + length < folder.size() &&
               (static_cast<unsigned char>(folder[i + length]) & 0xC0) == 0x80) {
            ++length;
        }
        const std::string character = folder.substr(i, length);
        shown += spaced.find(" " + character + " ") == std::string::npos ? character : "?";
        i += length;
    }
    return shown;
}

// What the plug-in finds of the folder's config.ini: the file as it is, then the plug-in's own
// open of it, on the path Init is handed (`handed`, with `lost` the characters the code page
// could not hold), so that a file there that the plug-in cannot read is said to be so.
void ShowConfig(const std::string& folder, const std::string& handed, const std::string& lost) {
    const std::string path = mod_paths::InFolder(folder, plugin::kConfigFileName);
    if (!lost.empty()) {
        Out("The folder's path holds %s, which the system's code page cannot hold: the mod "
            "loader hands Init the folder in that code page, with a '?' for each.\n",
            lost.c_str());
    }
    // What the system does not describe may still be there: its bytes, or why they do not
    // open, are shown.
    switch (files::KindOfOr(path, files::Kind::kFile)) {
        case files::Kind::kNothing:
            Out("%s has no config.ini: UseJiggle counts as off.\n",
                mod_paths::ShownPath(folder).c_str());
            return;
        case files::Kind::kFolder:
            Out("%s is a folder, not a file: UseJiggle counts as off.\n",
                mod_paths::ShownPath(path).c_str());
            return;
        case files::Kind::kFile:
            ShowConfigBytes(path);
            break;
    }

    // Windows counts a path in UTF-16 units, and opens one of MAX_PATH or more through the
    // ANSI calls, fopen among them, only for programs made for long paths.
    const std::size_t length = mod_paths::Utf16Length(path);
    const std::string pluginPath = plugin::ConfigPath(handed);
    const std::string shownPluginPath = mod_paths::ShownPath(
        mod_paths::InFolder(WithLostAsQuestionMarks(folder, lost), plugin::kConfigFileName));
    errno = 0;
    if (std::FILE* opened = OpenIniFile(pluginPath, "r"); opened != nullptr) {
        std::fclose(opened);
        if (length >= mod_paths::kMaxPath) {
            Out("Its path is %s characters long: it opens here, but Windows opens a path of %s "
                "characters or more only for programs made for long paths, so in the game the "
                "plug-in most likely reads nothing there.\n",
                std::to_string(length).c_str(), std::to_string(mod_paths::kMaxPath).c_str());
        }
        return;
    }
    const std::string why = std::strerror(errno);
    std::string cause;
    if (!lost.empty()) {
        cause = ", as the system's code page cannot hold " + lost + " of the folder's path";
    } else if (length >= mod_paths::kMaxPath) {
        cause = ", as its path is " + std::to_string(length) +
                " characters long and Windows opens a path of " +
                std::to_string(mod_paths::kMaxPath) +
                " characters or more only for programs made for long paths";
    }
    Out("The plug-in cannot open it: its fopen of %s fails (%s)%s; UseJiggle counts as off.\n",
        shownPluginPath.c_str(), why.c_str(), cause.c_str());
}

struct ScenarioResult {
    bool gameWentOn = true;  // the game got through every patched place
    bool jiggleOn = false;   // Init left the jiggle set-up block to run
};

// A fresh, unpatched game; the mod loader has the plug-in and calls Init with `folder` (full,
// UTF-8) as it names a mod's folder, in the system code page; then the game builds the
// character once per costume selector and reaches the jiggle block.
ScenarioResult RunScenario(const sim::Plugin& plugin, const std::string& folder) {
    sim::Game game;
    std::string lost;
    const std::string handed = mod_paths::CodePageForm(folder, lost);
    ShowConfig(folder, handed, lost);
    Out("\nThe mod loader reads KorvModInfo: version %u, other fields", plugin.modInfo[0]);
    for (int field = 1; field < 10; ++field) {
        Out(" %u", plugin.modInfo[field]);
    }
    Out("\nThe mod loader calls Init(\"%s\"), which leaves:\n",
        mod_paths::ShownPath(WithLostAsQuestionMarks(folder, lost)).c_str());
    if (CallInitAsModLoader(plugin.init, handed.c_str()) != 0) {
        Out("  (Init moved the mod loader's stack pointer: it is not cdecl)\n");
    }
    PrintSite(game, plugin, "at the costume load site", host::kCostumeLoadSite);
    PrintSite(game, plugin, "at the jiggle set-up site", host::kJiggleSetupSite);

    ScenarioResult result;
    result.jiggleOn = !patch::JumpTargetInCode(
        host::kJiggleSetupSite, game.CodeBytes(host::kJiggleSetupSite, patch::kJumpRecordSize));
    for (std::uint8_t selector : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}}) {
        result.gameWentOn = ReachCostumeSite(game, selector) && result.gameWentOn;
    }
    result.gameWentOn = ReachJiggleSite(game, 0x80) && result.gameWentOn;
    return result;
}

constexpr const char* kUsage =
    "usage: vessa-sim [FOLDER]\n"
    "       vessa-sim --version\n"
    "Loads the plug-in into the simulated game, calls Init(FOLDER) and lets the\n"
    "game reach the patched places; then does the same once more with a config.ini\n"
    "of the other UseJiggle setting. FOLDER defaults to \".\"; Init is handed it in\n"
    "full, in the system's code page, as the mod loader hands it. On Windows the\n"
    "plug-in is the one .dll in FOLDER, loaded by Windows' loader.\n"
    "Exit status: 0 the game got through, 1 FOLDER holds no plug-in the mod loader\n"
    "would take, 2 wrong usage, 3 the game stopped.\n";

// The first line: which plug-in runs, by its own version resource, and where.
void PrintPlugin(const sim::Plugin& plugin) {
    if (plugin.file.empty()) {
        Out("vessa-sim: %s, built for Linux and linked in, in the simulated game\n",
            plugin.version.c_str());
        return;
    }
    if (plugin.version.empty()) {
        Out("vessa-sim: %s has no version resource;", mod_paths::ShownPath(plugin.file).c_str());
    } else {
        Out("vessa-sim: %s, as the version resource of %s says;", plugin.version.c_str(),
            mod_paths::ShownPath(plugin.file).c_str());
    }
    if (plugin.base == plugin.preferredBase) {
        Out(" loaded by Windows' loader at its preferred base %08X", plugin.base);
    } else {
        Out(" loaded by Windows' loader at %08X, away from its preferred base %08X, "
            "which vessa-sim holds as another DLL of the game might",
            plugin.base, plugin.preferredBase);
    }
    Out(", in the simulated game\n");
}

// The demo itself, given the arguments after the program's name; returns the exit status.
int VessaSimMain(const std::vector<std::string>& args) {
    const std::string arg = args.size() == 1 ? args[0] : "";
    if (arg == "--help" || arg == "-h" || arg == "/?") {
        Out("%s", kUsage);
        return 0;
    }
    if (arg == "--version") {
        Out("vessa-sim " VESSA_VERSION "\n");
        return 0;
    }
    if (args.size() > 1 || (arg.size() > 1 && arg[0] == '-')) {
        Err("%s", kUsage);
        return 2;
    }
    // The mod loader names a mod's folder by its full path.
    const std::string folder = mod_paths::FullPath(args.empty() ? "." : arg);
    if (files::KindOf(folder) != files::Kind::kFolder) {
        Err("vessa-sim: there is no folder %s\n", mod_paths::ShownPath(folder).c_str());
        return 1;
    }

    const sim::Plugin plugin = sim::LoadPlugin(folder);
    if (!plugin.error.empty()) {
        Err("vessa-sim: %s\n", plugin.error.c_str());
        return 1;
    }
    if (plugin.modInfo[0] != kModInfoVersion) {
        Err("vessa-sim: %s's KorvModInfo has version %u; the game's mod loader takes only "
            "version %u\n",
            mod_paths::ShownPath(plugin.file).c_str(), plugin.modInfo[0], kModInfoVersion);
        return 1;
    }
    PrintPlugin(plugin);
    Out("Simulated game: the game's fixed points at their real addresses.\n");
    for (const host::NamedAddress& a : host::kAddresses) {
        Out("  %08X  %-20s %s\n", a.value, a.name, a.what);
    }

    Out("\n=== The mod folder %s\n", mod_paths::ShownPath(folder).c_str());
    const ScenarioResult own = RunScenario(plugin, folder);

    // A scratch mod folder whose config.ini says the other setting; removed on return.
    const test_support::ScratchFolder other("vessa-sim");
    if (!other.WriteFile("config.ini", own.jiggleOn ? "[Vessa Alt Costume]\nUseJiggle=false\n"
                                                    : "[Vessa Alt Costume]\nUseJiggle=true\n")) {
        Err("vessa-sim: cannot write a scratch folder\n");
        return 1;
    }
    Out("\n=== The other setting: a mod folder whose config.ini turns UseJiggle %s\n",
        own.jiggleOn ? "off" : "on");
    const ScenarioResult contrast = RunScenario(plugin, mod_paths::FullPath(other.Path()));

    if (!own.gameWentOn || !contrast.gameWentOn) {
        Out("\nThe game stopped: with the plug-in in %s, the game would crash.\n",
            mod_paths::ShownPath(folder).c_str());
        return 3;
    }
    return 0;
}

}  // namespace

// Built with -municode on Windows: the arguments arrive as UTF-16, whatever the code page.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
    return VessaSimMain(mod_paths::Utf8Arguments(argc, argv));
}
