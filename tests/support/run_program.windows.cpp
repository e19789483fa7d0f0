#include <windows.h>

#include "tests/support/run_program.h"

namespace test_support {

namespace {

// One argument as the C runtime's command-line parser (msvcrt's, and CommandLineToArgvW)
// takes it back: in double quotes, a quote inside escaped with a backslash, and backslashes
// doubled where they stand before a quote, the closing one included ("C:\Temp\" would
// otherwise escape it).
std::string QuoteArgument(const std::string& arg) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            quoted.append(2 * backslashes + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

// UTF-8 as the wide-character API takes it, so that a path in any script reaches the program.
std::wstring Wide(const std::string& utf8) {
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(utf8.size(), L'\0');
    const int length =
        size == 0 ? 0 : MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), size);
    wide.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return wide;
}

// A handle the child inherits as one of its standard handles.
HANDLE OpenInheritable(const std::string& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(Wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& stdoutPath, const std::string& stderrPath) {
    std::string commandLine = QuoteArgument(program);
    for (const std::string& arg : args) {
        commandLine += " " + QuoteArgument(arg);
    }

    const HANDLE input = OpenInheritable("NUL", GENERIC_READ, OPEN_EXISTING);
    HANDLE output = INVALID_HANDLE_VALUE;
    if (stdoutPath == kClosedPipe) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE reader = nullptr;
        if (CreatePipe(&reader, &output, &inherit, 0)) {
            CloseHandle(reader);
        } else {
            output = INVALID_HANDLE_VALUE;
        }
    } else {
        output = OpenInheritable(stdoutPath, GENERIC_WRITE, CREATE_ALWAYS);
    }
    const HANDLE error = OpenInheritable(stderrPath, GENERIC_WRITE, CREATE_ALWAYS);
    int status = -1;
    if (input != INVALID_HANDLE_VALUE && output != INVALID_HANDLE_VALUE &&
        error != INVALID_HANDLE_VALUE) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input;
        startup.hStdOutput = output;
        startup.hStdError = error;
        PROCESS_INFORMATION process{};
        // A console program in a console of its own was double-clicked (vessa-config then
        // waits for Enter). Started here it runs as from a script: in this process's console,
        // or with none at all when this process has none, where Windows would make it one.
        DWORD consoleProcesses[1];
        const DWORD flags = GetConsoleProcessList(consoleProcesses, 1) == 0 ? DETACHED_PROCESS : 0;
        std::wstring wideCommandLine = Wide(commandLine);
        if (CreateProcessW(Wide(program).c_str(), wideCommandLine.data(), nullptr, nullptr, TRUE,
                           flags, nullptr, nullptr, &startup, &process)) {
            DWORD exitCode = 0;
            if (WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                GetExitCodeProcess(process.hProcess, &exitCode) &&
                // NTSTATUS error codes (C0000005 for an access violation, ...) end a
                // process that did not exit by itself.
                exitCode < 0xC0000000u) {
                status = static_cast<int>(exitCode);
            }
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
    }
    for (const HANDLE handle : {input, output, error}) {
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
    return status;
}

}  // namespace test_support
