#include "tests/support/sim/registers.h"

#include <cstdio>
#include <string>

namespace test_support {
namespace {

struct Named {
    CpuRegister reg;
    const char* name;
};

// Every register of sim::Cpu with its name, from the table the struct is built from.
constexpr Named kRegisters[] = {
#define VESSA_SIM_CPU_FIELD(name, offset, what) {&sim::Cpu::name, #name},
#define VESSA_SIM_LOADER(name, value, what)
#include "sim/cpu_layout.def"
#undef VESSA_SIM_CPU_FIELD
#undef VESSA_SIM_LOADER
};

// The register's name as the assembly spells it: "ebx", "eflags".
const char* RegisterName(CpuRegister reg) {
    for (const Named& named : kRegisters) {
        if (named.reg == reg) {
            return named.name;
        }
    }
    return "?";
}

std::string Hex(std::uint32_t value) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

// One line per register whose sameness at entry and exit is not `wantSame`.
testing::AssertionResult Compare(const sim::Cpu& entry, const sim::Cpu& exit,
                                 std::initializer_list<CpuRegister> registers, bool wantSame) {
    std::string faults;
    for (const CpuRegister reg : registers) {
        if ((entry.*reg == exit.*reg) == wantSame) {
            continue;
        }
        faults += faults.empty() ? "" : "; ";
        faults += RegisterName(reg);
        faults += wantSame ? " changed: entry " + Hex(entry.*reg) + " exit " + Hex(exit.*reg)
                           : " kept its entry value " + Hex(entry.*reg);
    }
    if (faults.empty()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << faults;
}

}  // namespace

testing::AssertionResult RegistersKept(const sim::Cpu& entry, const sim::Cpu& exit,
                                       std::initializer_list<CpuRegister> registers) {
    return Compare(entry, exit, registers, true);
}

testing::AssertionResult RegistersOverwritten(const sim::Cpu& entry, const sim::Cpu& exit,
                                              std::initializer_list<CpuRegister> registers) {
    return Compare(entry, exit, registers, false);
}

}  // namespace test_support
