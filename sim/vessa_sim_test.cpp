// vessa-sim.exe as a developer runs it on a mod folder: the DLL in the folder, loaded by
// Windows' loader; one clear line and exit status 1 when the folder holds no plug-in it can use.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/case_names.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/temp_file.h"

namespace {

namespace fs = std::filesystem;

struct DemoRun {
    int status = -1;
    std::string out;
    std::string err;
};

DemoRun RunDemo(const std::string& folder) {
    const test_support::TempFile out("");
    const test_support::TempFile err("");
    DemoRun run;
    run.status = test_support::RunProgram(VESSA_SIM, {folder}, out.Path(), err.Path());
    run.out = test_support::ReadWholeFile(out.Path());
    run.err = test_support::ReadWholeFile(err.Path());
    return run;
}

// A file to put in the mod folder: a copy of `copyOf`, or else `bytes`.
struct FolderFile {
    const char* name;
    const char* copyOf;
    const char* bytes;
};

struct RefusedCase {
    const char* what;
    std::vector<FolderFile> files;
    std::string (*message)(const std::string& folder);  // the line after "vessa-sim: "
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.what;
}

class RefusedFolder : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedFolder, ExitsWithOneLineNamingWhatIsWrong) {
    const RefusedCase& c = GetParam();
    const test_support::ScratchFolder folder("vessa-sim-test");
    for (const FolderFile& file : c.files) {
        if (file.copyOf != nullptr) {
            ASSERT_TRUE(fs::copy_file(file.copyOf, folder.Path() + "\\" + file.name));
        } else {
            ASSERT_TRUE(folder.WriteFile(file.name, file.bytes));
        }
    }
    const DemoRun run = RunDemo(folder.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "") << "nothing of the demo before the plug-in is there";
    EXPECT_EQ(run.err, "vessa-sim: " + c.message(folder.Path()) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Folders, RefusedFolder,
    testing::Values(
        RefusedCase{"no DLL",
                    {{"config.ini", nullptr, "[Vessa Alt Costume]\n"}},
                    [](const std::string& folder) { return "no .dll file in " + folder; }},
        RefusedCase{"text named like the DLL",
                    {{"VessaAltCostume.dll", nullptr, "not a program\n"}},
                    [](const std::string& folder) {
                        return folder + "\\VessaAltCostume.dll is not a 32-bit Windows DLL";
                    }},
        RefusedCase{"DLL without Init",
                    {{"VessaAltCostume.dll", VESSA_SIM_WITHOUT_INIT, nullptr}},
                    [](const std::string& folder) {
                        return folder +
                               "\\VessaAltCostume.dll does not export Init, which the mod "
                               "loader needs";
                    }},
        RefusedCase{
            "two DLLs",
            {{"VessaAltCostume.dll", VESSA_SHIPPED_DLL, nullptr},
             {"Other.dll", VESSA_SIM_WITHOUT_INIT, nullptr}},
            [](const std::string& folder) { return "more than one .dll file in " + folder; }}),
    test_support::NameFromWhat());

// The shipped DLL alone in a mod folder: the demo runs it at the address Windows gave it, the
// game gets what the costume hook loads, and the jiggle block is passed over (no config.ini)
// and then runs (the demo's own folder that turns UseJiggle on).
TEST(VessaSimExe, RunsTheShippedDllOfTheFolder) {
    const test_support::ScratchFolder folder("vessa-sim-test");
    ASSERT_TRUE(fs::copy_file(VESSA_SHIPPED_DLL, folder.Path() + "\\VessaAltCostume.dll"));
    const DemoRun run = RunDemo(folder.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string firstLine = run.out.substr(0, run.out.find('\n'));
    EXPECT_NE(firstLine.find(", " + folder.Path() +
                             "\\VessaAltCostume.dll loaded by Windows' "
                             "loader at "),
              std::string::npos)
        << firstLine;
    EXPECT_NE(run.out.find("jump to "), std::string::npos);
    EXPECT_NE(run.out.find("(VessaAltCostume.dll+"), std::string::npos);
    EXPECT_NE(run.out.find("HostLoadTextures(\"VESSA1TEX\")"), std::string::npos);
    EXPECT_NE(run.out.find("HostLoadModel(\"VESSA1MDL.PRS\")"), std::string::npos);
    EXPECT_NE(run.out.find("the game's jiggle block ran"), std::string::npos);
    EXPECT_NE(run.out.find("the game's jiggle block was passed over"), std::string::npos);
    EXPECT_EQ(run.out.find("the game stopped"), std::string::npos);
}

}  // namespace
