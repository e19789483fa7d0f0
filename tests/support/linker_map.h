// Symbol addresses from a GNU ld map file: where the linker put each symbol of the shipped DLL
// at its preferred base, so a test can find the routines in the DLL as loaded.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace test_support {

// Every symbol of the map with its virtual address, by name, including assigned symbols
// such as __image_base__; empty when the file cannot be read.
std::map<std::string, std::uint32_t> ReadLinkerMap(const std::string& path);

}  // namespace test_support
