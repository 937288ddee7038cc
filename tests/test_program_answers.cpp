// The two programs as a person meets them without a display: --help and --version answer on
// standard output and exit 0, and a copy with no data anywhere names where it looked, exit 1.
// Each runs as a copy in a folder of its own, so nothing of the build folder can help it.
#include <sys/stat.h>

#include <filesystem>
#include <regex>

#include "test_support.h"
#include "window_test_support.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs `program` to its end in `folder` with DISPLAY unset.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& folder)
{
    DemoProcess process(folder, args, {"DISPLAY="}, program);
    const int code = process.waitForExit(120000);
    return {code, readFile(folder + "/stdout.txt"), process.errors()};
}

const char* const PROGRAMS[] = {"jubilee", "jubilee-capture"};

// A copy of the built program at root/usr/games/NAME; empty on failure.
std::string installCopy(const std::string& root, const std::string& name)
{
    const std::string copy = root + "/usr/games/" + name;
    fs::create_directories(root + "/usr/games");
    const bool copied = fs::copy_file(std::string(JUBILEE_BUILD_DIR) + "/" + name, copy);
    return copied && chmod(copy.c_str(), 0755) == 0 ? copy : "";
}

class ProgramAnswers : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        root = makeTempFolder();
        fs::create_directories(root + "/home");
        program = installCopy(root, GetParam());
        ASSERT_FALSE(program.empty());
    }
    void TearDown() override { fs::remove_all(root); }
    std::string root, program;
};

TEST_P(ProgramAnswers, VersionPrintsNameAndVersionAndExitsZero)
{
    const ProgramRun run = runProgram(program, {"--version"}, root + "/home");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, std::string(GetParam()) + " " + JUBILEE_VERSION + "\n");
    EXPECT_EQ(run.err, "");
}

TEST_P(ProgramAnswers, HelpPrintsUsageAndExitsZeroWhereverItStands)
{
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"w", "--help"}}) {
        const ProgramRun run = runProgram(program, args, root + "/home");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out.rfind(std::string("usage: ") + GetParam() + " ", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("--version"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST_P(ProgramAnswers, WithoutDataItNamesEveryPlaceLookedAndExitsOne)
{
    const ProgramRun run = runProgram(program, {}, root + "/home");
    EXPECT_EQ(run.exitCode, 1);
    for (const std::string& place : {root + "/home/data", root + "/usr/games/data", root + "/usr/share/jubilee/data"})
        EXPECT_NE(run.err.find(place), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ProgramAnswers, ::testing::ValuesIn(PROGRAMS),
    [](const ::testing::TestParamInfo<const char*>& info) {
        return std::regex_replace(info.param, std::regex("-"), "_");
    });

} // namespace
