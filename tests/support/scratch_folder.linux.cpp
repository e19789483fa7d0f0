#include <stdlib.h>  // mkdtemp

#include "tests/support/scratch_folder.h"

namespace test_support {

ScratchFolder::ScratchFolder(std::string_view prefix) {
    std::string pattern = "/tmp/" + std::string(prefix) + "-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
    }
}

}  // namespace test_support
