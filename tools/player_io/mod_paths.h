// A mod folder's path as a person gives it, as the mod loader hands it to the plug-in, and as
// a person is shown it. Paths are UTF-8 strings on every platform; on Windows they reach the
// system through the wide-character API, so a folder named in any script is found, while the
// plug-in is handed its folder in the system code page. mod_paths.cpp holds what is the same
// everywhere, mod_paths.windows.cpp and mod_paths.linux.cpp what the platform does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mod_paths {

// The platform's path separator, used where a path is written for a person to read.
#ifdef _WIN32
inline constexpr char kSeparator = '\\';
#else
inline constexpr char kSeparator = '/';
#endif

// Windows' path limit (MAX_PATH): a path of this many characters or more does not open
// through the ANSI calls, the game's fopen among them, unless long paths are enabled for it.
inline constexpr std::size_t kMaxPath = 260;

// `path` made full, as the mod loader names a mod's folder: GetFullPathNameW on Windows (the
// current folder and drive put in front, "." and ".." resolved), an absolute path with links
// resolved (realpath) where it exists on Linux. "" stays "".
std::string FullPath(const std::string& path);

// `folder` as the mod loader hands it to the plug-in: its bytes in the system code page
// (Windows), or as they are (Linux). A character the code page cannot hold becomes '?', as
// the conversion's default character, and is listed in `lost`: each once, in UTF-8,
// separated by spaces; `lost` is "" when the code page holds the whole path.
std::string CodePageForm(const std::string& folder, std::string& lost);

// `name` in `folder`, joined with the separator the folder's path already uses ('\' or '/',
// so that a Windows path keeps its form wherever it is handled), else kSeparator; none is
// added where the folder ends in one.
std::string InFolder(std::string_view folder, std::string_view name);

// The characters `utf8` takes in UTF-16, as Windows counts a path's length.
std::size_t Utf16Length(std::string_view utf8);

// `path` for a person to read: '/' and, with the separator '\', '\' shown as `separator`,
// doubled separators as one but the leading pair of a network path (\\server\share).
std::string ShownPath(std::string_view path, char separator = kSeparator);

// The arguments after the program's name, in UTF-8: on Windows wmain's (a program built with
// -municode), which hold a folder named in any script whole; elsewhere main's, as they are.
#ifdef _WIN32
std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv);
#else
std::vector<std::string> Utf8Arguments(int argc, char** argv);
#endif

#ifdef _WIN32
// UTF-8 to UTF-16 and back, for the wide-character API (invalid sequences become U+FFFD).
std::wstring Widen(const std::string& utf8);
std::string Narrow(const wchar_t* utf16, std::size_t length);
// `path` as the wide-character API opens it at any length: as it is while its full form is
// shorter than kMaxPath; from there on full, with the prefix \\?\ (\\?\UNC\ for a network
// path) that lifts the limit.
std::wstring WidePath(const std::string& path);
#endif

}  // namespace mod_paths
