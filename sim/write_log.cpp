#include "sim/write_log.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sim {
namespace {

std::array<WriteRecord, 256> g_log;
std::size_t g_logged = 0;
unsigned g_currentProcessCalls = 0;
std::array<std::size_t, 256> g_pins;
std::size_t g_pinned = 0;

[[noreturn]] void Full(const char* what, std::size_t size) {
    std::fprintf(stderr,
                 "simulated process: the %s log is full (%zu entries); clear it between runs\n",
                 what, size);
    std::abort();
}

}  // namespace

std::vector<std::uint8_t> WriteRecord::Bytes() const {
    return {kept, kept + std::min(count, kKeptBytes)};
}

std::span<const WriteRecord> WriteLog() {
    return {g_log.data(), g_logged};
}

void ClearWriteLog() {
    g_logged = 0;
    g_pinned = 0;
}

std::span<const std::size_t> PinLog() {
    return {g_pins.data(), g_pinned};
}

unsigned CurrentProcessCalls() {
    return g_currentProcessCalls;
}

void LogWrite(std::uintptr_t process, host::Address address, const void* bytes, std::size_t count,
              bool written) {
    if (g_logged == g_log.size()) {
        Full("write", g_log.size());
    }
    WriteRecord& record = g_log[g_logged++];
    record.process = process;
    record.address = address;
    record.count = count;
    if (count != 0) {
        std::memcpy(record.kept, bytes, std::min(count, WriteRecord::kKeptBytes));
    }
    record.written = written;
}

void CountCurrentProcessCall() {
    ++g_currentProcessCalls;
}

void LogPin() {
    if (g_pinned == g_pins.size()) {
        Full("pin", g_pins.size());
    }
    g_pins[g_pinned++] = g_logged;
}

}  // namespace sim
