// Starting a program as a script would and waiting for it: the tests of a command-line tool
// run the built (or shipped) binary and judge its exit status and the exact bytes it writes.
// Starting it is the platform's part: run_program.linux.cpp (through the shell) and
// run_program.windows.cpp (CreateProcess, so the tool gets the command line Windows gives).
#pragma once

#include <string>
#include <vector>

namespace test_support {

// Given as `stdoutPath`: standard output is a pipe whose reading end is already closed, so
// every write to it fails, as when the program's reader has gone (Windows only; POSIX tests
// use /dev/full).
inline constexpr const char* kClosedPipe = "<closed pipe>";

// Runs `program` with `args` (UTF-8; on Windows handed over through the wide-character API),
// standard input empty, standard output written to the file
// `stdoutPath` and standard error to `stderrPath` (both created or emptied first). Returns
// the program's exit status, or -1 when it could not be started or did not exit by itself
// (killed by a signal; on Windows, ended by an exception such as an access violation).
int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& stdoutPath, const std::string& stderrPath);

}  // namespace test_support
