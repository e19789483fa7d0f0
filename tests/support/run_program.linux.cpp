#include <sys/wait.h>

#include <cstdlib>

#include "tests/support/run_program.h"

namespace test_support {

namespace {

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (const char byte : text) {
        quoted += byte == '\'' ? std::string("'\\''") : std::string(1, byte);
    }
    return quoted + "'";
}

}  // namespace

int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& stdoutPath, const std::string& stderrPath) {
    std::string command = ShellQuote(program);
    for (const std::string& arg : args) {
        command += " " + ShellQuote(arg);
    }
    command += " </dev/null >" + ShellQuote(stdoutPath) + " 2>" + ShellQuote(stderrPath);
    const int waitStatus = std::system(command.c_str());
    if (waitStatus == -1 || !WIFEXITED(waitStatus)) {
        return -1;
    }
    return WEXITSTATUS(waitStatus);
}

}  // namespace test_support
