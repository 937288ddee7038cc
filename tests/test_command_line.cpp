// The command-line text chooses a window or full screen by its first character.
#include "core/demo.h"
#include "test_support.h"

namespace {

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

} // namespace
