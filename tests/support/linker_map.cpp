#include "tests/support/linker_map.h"

#include <cstdio>

namespace test_support {

std::map<std::string, std::uint32_t> ReadLinkerMap(const std::string& path) {
    // Symbol lines look like "                0x663814b0                CostumeLoadHook";
    // an assigned one goes on "= 0x66380000".
    std::map<std::string, std::uint32_t> symbols;
    std::FILE* in = std::fopen(path.c_str(), "r");
    if (in == nullptr) {
        return symbols;
    }
    char line[1024];
    while (std::fgets(line, sizeof line, in) != nullptr) {
        unsigned address = 0;
        char name[256];
        char next = 0;
        const int fields = std::sscanf(line, " 0x%8x %255s %c", &address, name, &next);
        if (fields == 2 || (fields == 3 && next == '=')) {
            symbols[name] = address;
        }
    }
    std::fclose(in);
    return symbols;
}

}  // namespace test_support
