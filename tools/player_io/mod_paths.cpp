#include "tools/player_io/mod_paths.h"

namespace mod_paths {

std::string InFolder(std::string_view folder, std::string_view name) {
    const std::size_t last = folder.find_last_of("\\/");
    const char separator = last == std::string_view::npos ? kSeparator : folder[last];
    const bool ends = !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
    return std::string(folder) + (ends ? "" : std::string(1, separator)) + std::string(name);
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) {
            units += byte >= 0xF0 ? 2 : 1;  // a four-byte sequence takes a surrogate pair
        }
    }
    return units;
}

std::string ShownPath(std::string_view path, char separator) {
    std::string shown;
    for (std::size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        if (c == '/' || (separator == '\\' && c == '\\')) {
            c = separator;
            // Doubled separators collapse, but a leading pair (\\server\share) stays.
            if (i > 1 && !shown.empty() && shown.back() == separator) {
                continue;
            }
        }
        shown.push_back(c);
    }
    return shown;
}

}  // namespace mod_paths
