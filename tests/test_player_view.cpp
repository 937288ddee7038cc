// The player's readout: its text, how it fades after a key and stays while paused, and where
// End jumps to, read from a schedule.
#include <string>

#include "core/demo.h"
#include "core/fx.h"
#include "core/player_view.h"
#include "test_support.h"

namespace {

// Calls the readout and schedule functions directly with literal values, using no device or
// window. Ages and positions are in milliseconds, while schedule rows hold seconds that come back
// as milliseconds. The tests share no state, so their order is free.
TEST(Readout, TextNamesTheTimeTheLengthThePauseTheScaleAndTheWord)
{
    // Values are cut, not rounded: 93999 ms stays 1:33 and 0.999 gives 99 %. Yet 0.71f, stored
    // slightly below 0.71, must still show 71.
    const struct {
        int timeMs;
        bool paused;
        float scale;
        const char* word;
        const char* text;
    } cases[] = {{0, false, 1.0f, "", "0:00 / 3:15"},
                 {93999, false, 1.0f, "", "1:33 / 3:15"},
                 {93000, true, 1.0f, "", "|| 1:33 / 3:15"},
                 {61000, false, 1.0f, "muted", "1:01 / 3:15  muted"},
                 {5000, true, 1.0f, "full screen", "|| 0:05 / 3:15  full screen"},
                 {195010, false, 1.0f, nullptr, "3:15 / 3:15"},
                 {-40, false, 1.0f, "", "0:00 / 3:15"},
                 {93000, false, 0.5f, "", "1:33 / 3:15  50 %"},
                 {93000, true, 0.71f, "muted", "|| 1:33 / 3:15  71 %  muted"},
                 {93000, false, 0.999f, "", "1:33 / 3:15  99 %"}};
    for (const auto& c : cases)
        EXPECT_EQ(readoutText(c.timeMs, 195000, c.paused, c.scale, c.word), c.text) << c.timeMs << " " << c.scale;
}

TEST(Readout, HoldsAfterAKeyThenFadesOutAndStaysWhilePaused)
{
    EXPECT_EQ(readoutOpacity(0, false), 1.0f);
    EXPECT_EQ(readoutOpacity(READOUT_HOLD_MS, false), 1.0f);
    // Halfway through the fade the wide band fixes no exact curve.
    const float fading = readoutOpacity(READOUT_HOLD_MS + READOUT_FADE_MS / 2, false);
    EXPECT_GT(fading, 0.3f);
    EXPECT_LT(fading, 0.7f);
    EXPECT_EQ(readoutOpacity(READOUT_HOLD_MS + READOUT_FADE_MS, false), 0.0f);
    EXPECT_EQ(readoutOpacity(600000, false), 0.0f);
    EXPECT_EQ(readoutOpacity(600000, true), 1.0f);
}

TEST(Readout, EndGoesToTheLatestRowEndingWithTheShow)
{
    TimelineEntry rows[] = {{"a", nullptr, 0.0, 20.0, 0.0, 20.0},
                            {"closing", nullptr, 152.933, 195.0, 152.933, 195.0},
                            {"early", nullptr, 100.0, 195.0, 100.0, 195.0},
                            {"overlay", nullptr, 0.0, 1000000.0, 0.0, 1000000.0}};
    // Both closing and early end at 195 s; the later start wins although early is listed after it.
    EXPECT_EQ(lastSceneStartMs({rows, 4, nullptr, 195.0}), 152933);
    // Only the row ending at 20 s is passed, so none ends with the show and the result is 0.
    EXPECT_EQ(lastSceneStartMs({rows, 1, nullptr, 195.0}), 0);
}

} // namespace
