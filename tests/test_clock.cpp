// The player's clock and keys, and the frame loop's end: pause and seek, timer readings that go
// back, the 195-second end, Escape.
#include <string>
#include <vector>

#include "core/demo.h"
#include "core/player_options.h"
#include "core/fx.h"
#include "core/picture_scale.h"
#include "test_support.h"

namespace {

// Drives the clock, the key mapping and the frame loop with made-up timer readings, key events and
// demo times, so no test waits for real time. The clock tests pass each reading to tick() and
// compare the demo milliseconds it returns. The loop tests share the global schedule, running flag
// and pending player command, so their fixture sets up the first two before each test and resets
// them after it.
TEST(DemoClock, ShowsTheStartTimeAtTheFirstReadingThenRunsWithTheTimer)
{
    for (int fromMs : {0, 93000}) {
        DemoClock clock(fromMs);
        EXPECT_EQ(clock.tick(5000), fromMs);
        EXPECT_EQ(clock.tick(5020), fromMs + 20);
        EXPECT_EQ(clock.tick(6000), fromMs + 1000);
    }
}

TEST(DemoClock, AReadingBelowTheLastHoldsTheClockAndItRunsOnFromThere)
{
    DemoClock clock;
    EXPECT_EQ(clock.tick(5000), 0);
    EXPECT_EQ(clock.tick(5100), 100);
    // 4000 is below the last reading, 5100, so the clock stays at 100. It also becomes the new
    // base: 4010 is 10 ms later and gives 110.
    EXPECT_EQ(clock.tick(4000), 100);
    EXPECT_EQ(clock.tick(4010), 110);
}

// Each step: the call at timer reading `now`, then what tick(now) gives.
TEST(DemoClock, PauseHoldsTheTimeAndSeeksMoveItPausedOrNot)
{
    enum Call { TICK, PAUSE, SEEK };
    const struct {
        Call call;
        irr::u32 now;
        int toMs;
        int expected;
    } steps[] = {
        {TICK, 1000, 0, 50000},  {TICK, 1500, 0, 50500},  {PAUSE, 1600, 0, 50600},
        {TICK, 9000, 0, 50600},  {SEEK, 9100, 55600, 55600}, {TICK, 9900, 0, 55600},
        {PAUSE, 10000, 0, 55600}, {TICK, 10250, 0, 55850}, {SEEK, 10300, -7000, 0},
        {TICK, 10400, 0, 100},
    };
    DemoClock clock(50000);
    for (const auto& s : steps) {
        if (s.call == PAUSE)
            clock.togglePause(s.now);
        else if (s.call == SEEK)
            clock.seek(s.toMs, s.now);
        // Ticking at the call's own reading shows its immediate effect. The pause at 1600 holds
        // 50600, and a seek to 55600 moves the time while still paused. The second toggle at 10000
        // resumes, so 10250 gives 55850. A seek to -7000 is held at 0.
        EXPECT_EQ(clock.tick(s.now), s.expected) << "at " << s.now;
    }
}

TEST(PlayerKeys, EveryKeyOfTheTableIsItsCommandOnlyWhenPressed)
{
    using K = PlayerCommand;
    const struct {
        irr::EKEY_CODE key;
        bool alt;
        K::Kind kind;
        int ms;
    } keys[] = {{irr::KEY_SPACE, false, K::TOGGLE_PAUSE, 0},   {irr::KEY_LEFT, false, K::SEEK_BY, -5000},
                {irr::KEY_RIGHT, false, K::SEEK_BY, 5000},     {irr::KEY_PRIOR, false, K::SEEK_BY, -30000},
                {irr::KEY_NEXT, false, K::SEEK_BY, 30000},     {irr::KEY_HOME, false, K::SEEK_TO, 0},
                {irr::KEY_END, false, K::SEEK_TO_LAST_SCENE, 0}, {irr::KEY_KEY_0, false, K::SEEK_TO_TENTH, 0},
                {irr::KEY_KEY_1, false, K::SEEK_TO_TENTH, 1},   {irr::KEY_KEY_5, false, K::SEEK_TO_TENTH, 5},
                {irr::KEY_KEY_9, false, K::SEEK_TO_TENTH, 9},   {irr::KEY_KEY_F, false, K::TOGGLE_FULL_SCREEN, 0},
                {irr::KEY_F11, false, K::TOGGLE_FULL_SCREEN, 0}, {irr::KEY_RETURN, true, K::TOGGLE_FULL_SCREEN, 0},
                {irr::KEY_RETURN, false, K::NONE, 0},          {irr::KEY_KEY_M, false, K::TOGGLE_MUTE, 0},
                {irr::KEY_KEY_Q, false, K::QUIT, 0},           {irr::KEY_ESCAPE, false, K::QUIT, 0},
                {irr::KEY_KEY_A, false, K::NONE, 0}};
    for (const auto& k : keys) {
        irr::SEvent event{};
        event.EventType = irr::EET_KEY_INPUT_EVENT;
        event.KeyInput.Key = k.key;
        event.KeyInput.PressedDown = true;
        EXPECT_EQ(playerCommandFor(event, k.alt).kind, k.kind) << k.key;
        EXPECT_EQ(playerCommandFor(event, k.alt).ms, k.ms) << k.key;
        event.KeyInput.Control = true; // Ctrl+Q quits as q does
        EXPECT_EQ(playerCommandFor(event, k.alt).kind, k.kind) << k.key;
        event.KeyInput.PressedDown = false;
        EXPECT_EQ(playerCommandFor(event, k.alt).kind, K::NONE) << k.key;
    }
}

TEST(PlayerKeys, AltIsHeldFromItsPressToItsRelease)
{
    bool alt = false;
    irr::SEvent event{};
    event.EventType = irr::EET_KEY_INPUT_EVENT;
    for (irr::EKEY_CODE key : {irr::KEY_MENU, irr::KEY_LMENU, irr::KEY_RMENU}) {
        event.KeyInput.Key = key;
        event.KeyInput.PressedDown = true;
        trackAlt(event, alt);
        EXPECT_TRUE(alt) << key;
        event.KeyInput.Key = irr::KEY_KEY_A; // another key between leaves it held
        trackAlt(event, alt);
        EXPECT_TRUE(alt) << key;
        event.KeyInput.Key = key;
        event.KeyInput.PressedDown = false;
        trackAlt(event, alt);
        EXPECT_FALSE(alt) << key;
    }
}

TEST(PlayerKeys, TheHelpNamesEveryKey)
{
    const std::string help = playerHelp(195);
    for (const char* name : {"Space", "Left, Right", "Page Up, Page Down", "Home, End", "0 ... 9", "f, F11, Alt+Enter",
                             "m", "Escape, q, Ctrl+Q"})
        EXPECT_NE(help.find(std::string("  ") + name + " "), std::string::npos) << name << " in\n" << help;
}

// Counts the frames the loop draws: the only effect of the schedule the loop is given.
class CountingFx : public Fx {
public:
    void render(double time, int) override { times.push_back(time); }
    std::vector<double> times;
};

class FrameLoopTest : public NullDeviceTest {
protected:
    void SetUp() override
    {
        NullDeviceTest::SetUp();
        setSchedule({&row, 1, &transition, 195.0});
    }
    void TearDown() override
    {
        setSchedule({nullptr, 0, nullptr, 0.0});
        NullDeviceTest::TearDown();
    }
    CountingFx counter;
    TimelineEntry row = {"counter", &counter, 0.0, 1000000.0, 0.0, 1000000.0};
    irr::video::SColorf transition;
};

TEST_F(FrameLoopTest, TheEndDrawsTheFrameThatReaches195SecondsAndOneMore)
{
    int timeMs = 194980;
    while (loopGoesOn()) {
        drawFrame(timeMs);
        timeMs += 10;
    }
    EXPECT_EQ(counter.times, (std::vector<double>{194.98, 194.99, 195.0, 195.01}));
    EXPECT_TRUE(showEnded());
}

TEST_F(FrameLoopTest, EscapePressedEndsTheLoopBeforeTheNextFrameReleaseAloneDoesNot)
{
    EventReceiver receiver;
    irr::SEvent key{};
    key.EventType = irr::EET_KEY_INPUT_EVENT;
    key.KeyInput.Key = irr::KEY_ESCAPE;
    key.KeyInput.PressedDown = false;
    EXPECT_FALSE(receiver.OnEvent(key));
    EXPECT_FALSE(showEnded());

    key.KeyInput.Key = irr::KEY_KEY_A;
    key.KeyInput.PressedDown = true;
    EXPECT_FALSE(receiver.OnEvent(key));
    EXPECT_FALSE(showEnded());
    key.KeyInput.Key = irr::KEY_SPACE; // a player key: kept for the loop, the demo goes on
    EXPECT_TRUE(receiver.OnEvent(key));
    EXPECT_EQ(takePlayerCommand().kind, PlayerCommand::TOGGLE_PAUSE);
    EXPECT_EQ(takePlayerCommand().kind, PlayerCommand::NONE);
    EXPECT_FALSE(showEnded());

    ASSERT_TRUE(loopGoesOn());
    drawFrame(1000);
    key.KeyInput.Key = irr::KEY_ESCAPE;
    EXPECT_TRUE(receiver.OnEvent(key));
    EXPECT_FALSE(loopGoesOn());
    EXPECT_EQ(counter.times.size(), 1u);
}

// The loop rests only what is left of its shortest turn, so a slow frame is followed by the next
// at once; paused it rests as long as ever.
TEST(FrameLoopRest, WhatIsLeftOfTheShortestTurnAndTheSameRestWhilePaused)
{
    const struct {
        int turnMs;
        bool paused;
        int restMs;
    } cases[] = {
        {0, false, MIN_TURN_MS},  {3, false, MIN_TURN_MS - 3}, {MIN_TURN_MS - 1, false, 1},
        {MIN_TURN_MS, false, 0},  {40, false, 0},              {-5, false, MIN_TURN_MS}, // a timer going back
        {0, true, PAUSED_REST_MS}, {40, true, PAUSED_REST_MS},
    };
    for (const auto& c : cases)
        EXPECT_EQ(restAfterTurnMs(c.turnMs, c.paused), c.restMs) << c.turnMs << (c.paused ? " paused" : "");
}

// The governor's rule: a step down when clearly slower than the target, a step up only when the
// larger picture would still leave headroom, never past the whole area or below about half each
// side. A machine that waits for a 60 Hz display's refresh (16.7 ms a frame) keeps its step.
TEST(PictureScale, StepsDownWhenSlowUpWithHeadroomWithinTheSteps)
{
    const double target = 1000.0 / 60;
    const int last = PICTURE_SCALE_STEPS - 1;
    const struct {
        int step;
        double recentMs;
        int next;
    } cases[] = {
        {0, 20, 1},       {0, 16, 0},   {0, 5, 0},      // the whole area at most
        {0, 17.2, 0},     {0, 18, 0},                   // a refresh a frame, give or take: kept
        {3, 19, 4},       {3, 16, 3},   {3, 11.5, 3},   // 11.5 ms grows to 14.6 at step 2: no headroom
        {3, 10, 2},       {last, 40, last},             // about half each side at least
        {last, 10, last - 1}, {-1, 20, 1}, {last + 3, 10, last - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextPictureStep(c.step, c.recentMs, target), c.next) << c.step << " at " << c.recentMs << " ms";
    EXPECT_GE(PICTURE_SCALES[last], 0.5f);
    for (int i = 1; i <= last; ++i)
        EXPECT_LT(PICTURE_SCALES[i], PICTURE_SCALES[i - 1]);

    const struct {
        double hz, ms;
    } targets[] = {{0, 1000.0 / 60}, {144, 1000.0 / 60}, {60, 1000.0 / 60}, {50, 20}, {24, 1000.0 / 30}};
    for (const auto& t : targets)
        EXPECT_DOUBLE_EQ(targetFrameMs(t.hz), t.ms) << t.hz << " Hz";
    EXPECT_EQ(scaledSide(720, 0.5f), 360);
    EXPECT_EQ(scaledSide(1280, 0.71f), 909);
    EXPECT_EQ(scaledSide(1, 0.5f), 1);
}

// The governor moves one step per run of frames, the first frame after a change left out, and
// not at all when turned off.
TEST(PictureScale, TheGovernorMovesOneStepPerRunOfFramesAndOffNever)
{
    const double target = 1000.0 / 60;
    PictureGovernor off(target, false), on(target, true);
    std::vector<int> steps;
    for (int frame = 0; frame < 3 * (PictureGovernor::GOVERNED_FRAMES + 1); ++frame) {
        off.frameShown(40);
        on.frameShown(40);
        steps.push_back(on.step());
    }
    EXPECT_EQ(off.step(), 0);
    EXPECT_EQ(off.scale(), 1.0f);
    const int run = PictureGovernor::GOVERNED_FRAMES + 1;
    EXPECT_EQ(steps[run - 2], 0);
    EXPECT_EQ(steps[run - 1], 1);
    EXPECT_EQ(steps[2 * run - 1], 2);
    EXPECT_EQ(steps.back(), 3);
    EXPECT_EQ(on.scale(), PICTURE_SCALES[3]);
    // Fast frames raise it again, a step per run.
    for (int frame = 0; frame < run; ++frame)
        on.frameShown(2);
    EXPECT_EQ(on.step(), 2);
}

} // namespace
