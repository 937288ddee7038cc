// The two programs as a person meets them without a display: --help and --version answer on
// standard output and exit 0, a copy with no data anywhere names where it looked, exit 1, and
// a bad --from is refused by both in the same words, exit 2.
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

// Both programs read --from with the capture's table: the same forms are taken (a good one gets
// as far as looking for data) and the same words refuse a bad one, before anything starts.
TEST_P(ProgramAnswers, FromIsReadAlikeAndABadOneIsRefusedWithExitTwo)
{
    for (const std::vector<std::string>& good : {std::vector<std::string>{"--from", "5"}, {"--from=5.5"}}) {
        const ProgramRun run = runProgram(program, good, root + "/home");
        EXPECT_EQ(run.exitCode, 1) << good.back() << ": " << run.err;
        EXPECT_NE(run.err.find(root + "/home/data"), std::string::npos) << run.err;
    }
    const struct {
        std::vector<std::string> args;
        const char* error;
    } bad[] = {
        {{"--from", "x"}, "--from takes a time in seconds"},
        {{"--from=-1"}, "--from takes a time in seconds"},
        {{"--from", "195"}, "--from is at or past the demo's end (195.000 s)"},
        {{"--from"}, "--from needs a value"},
    };
    for (const auto& b : bad) {
        const ProgramRun run = runProgram(program, b.args, root + "/home");
        EXPECT_EQ(run.exitCode, 2) << b.args.back();
        EXPECT_EQ(run.err.rfind(std::string(GetParam()) + ": " + b.error + "\n", 0), 0u) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ProgramAnswers, ::testing::ValuesIn(PROGRAMS),
    [](const ::testing::TestParamInfo<const char*>& info) {
        return std::regex_replace(info.param, std::regex("-"), "_");
    });

} // namespace
