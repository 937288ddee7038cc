// The command-line text chooses a window or full screen by its first character.
#include <filesystem>
#include <string>
#include <vector>

#include "core/demo.h"
#include "core/player_options.h"
#include "test_support.h"

namespace {

// Position 0 alone decides, in either case of the letter: "wide" gives a window, while " w" and
// "-w" do not, since the w comes second. Null must be accepted like empty text.
TEST(CommandLine, FirstCharacterWOrWGivesAWindowAnythingElseFullScreen)
{
    struct Case {
        const char* text;
        bool window;
    };
    const Case cases[] = {
        {"w", true}, {"W", true}, {"wide", true}, {"Windowed please", true},
        {"", false}, {"x", false}, {"-w", false}, {" w", false}, {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wantsWindow(c.text), c.window) << (c.text ? c.text : "(null)");
}

// The player's own options leave the command-line text; --frame-times takes the next argument,
// made absolute, and without one is an error.
TEST(CommandLine, PlayerOptionsLeaveTheTextFrameTimesTakesAFile)
{
    // The fields between args and error count only in rows whose error is empty.
    struct Case {
        std::vector<std::string> args;
        std::string commandLine;
        bool watch, fullSize;
        std::string frameTimes, error;
    };
    // In the third row the option and its file name both go, and the words around them join with
    // one space: "x y". The expected path is worked out at run time because it depends on the
    // working folder. An empty file name counts as a missing one.
    const Case cases[] = {
        {{"w", "--full-size"}, "w", false, true, "", ""},
        {{"--watch", "wide", "--frame-times", "/tmp/f.csv"}, "wide", true, false, "/tmp/f.csv", ""},
        {{"x", "--frame-times", "f.csv", "y"}, "x y", false, false, std::filesystem::absolute("f.csv").string(), ""},
        {{"w", "--frame-times"}, "w", false, false, "", "--frame-times needs a file name"},
        {{"--frame-times", ""}, "", false, false, "", "--frame-times needs a file name"},
    };
    for (const Case& c : cases) {
        const PlayerArguments a = playerArguments(c.args);
        EXPECT_EQ(a.error, c.error) << c.args.size();
        // After an error the other results are left unchecked, so the "w" in the fourth row
        // promises nothing.
        if (!c.error.empty())
            continue;
        EXPECT_EQ(a.commandLine, c.commandLine);
        EXPECT_EQ(a.watch, c.watch) << a.commandLine;
        EXPECT_EQ(a.fullSize, c.fullSize) << a.commandLine;
        EXPECT_EQ(a.frameTimes, c.frameTimes) << a.commandLine;
    }
}

} // namespace
