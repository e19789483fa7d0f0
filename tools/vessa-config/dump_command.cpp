// vessa-config dump PATH: the canonical dump of what the plug-in's reader makes of a file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "ini/ini_document.h"
#include "ini/ini_dump.h"
#include "plugin/jiggle_setting.h"
#include "tools/player_io/console.h"
#include "tools/player_io/files.h"
#include "tools/player_io/mod_paths.h"
#include "tools/vessa-config/commands.h"
#include "tools/vessa-config/mod_folder.h"

int RunDump(std::span<const std::string> args) {
    if (args.size() != 1) {
        console::WriteText(console::Stream::kErr, "usage: vessa-config dump PATH\n");
        return kExitUsage;
    }
    const std::string& path = args[0];
    if (files::KindOf(path) == files::Kind::kFolder) {
        // The config.ini to suggest is the mod folder's, where the folder is or holds one.
        const std::string modFolder =
            IsModFolder(path, files::KindOf)
                ? path
                : ModFolderWithin(path, files::KindOf, files::FolderNamesIn);
        Complain(path + " is a folder: give a config.ini" +
                 (modFolder.empty() ? std::string()
                                    : ", as in: vessa-config dump " +
                                          mod_paths::InFolder(modFolder, plugin::kConfigFileName)));
        return kExitFailure;
    }

    // Opened as IniDocument's path constructor opens config.ini (text mode "r"), so the dump
    // shows what the plug-in reads, line-end translation included. The tool opens the file
    // itself because the document cannot tell a missing file from nothing to report.
    std::FILE* stream = files::OpenText(path);
    if (stream == nullptr) {
        Complain("cannot open " + path + ": " + std::strerror(errno));
        return kExitFailure;
    }
    IniDocument document;
    document.Load(stream);
    // The reader silently keeps what it read before a read error (a directory on Linux
    // fails at once); a tool that printed that as the file's content would hide the failure.
    const bool read_failed = std::ferror(stream) != 0;
    const int read_error = errno;
    std::fclose(stream);
    if (read_failed) {
        Complain("cannot read " + path + ": " + std::strerror(read_error));
        return kExitFailure;
    }

    // The dump is exact bytes with LF line ends, as its golden files.
    if (!console::WriteBytes(console::Stream::kOut, DumpIniDocument(document))) {
        Complain("cannot write the dump of " + path + ": " + console::LastError());
        return kExitFailure;
    }
    return kExitSuccess;
}
