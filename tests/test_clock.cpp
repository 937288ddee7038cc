// The demo clock and the frame loop's end: negative readings, the 195-second end, Escape.
#include <vector>

#include "core/demo.h"
#include "core/fx.h"
#include "test_support.h"

namespace {

TEST(DemoClock, StartsAtZeroAndCountsTheTimerFromTheFirstFrame)
{
    std::vector<irr::u32> readings = {5000, 5003, 5020, 6000};
    size_t next = 0;
    DemoClock clock;
    auto read = [&] { return readings[next++]; };
    EXPECT_EQ(clock.tick(read), 3); // start and now both read in the first frame
    EXPECT_EQ(clock.tick(read), 20);
    EXPECT_EQ(clock.tick(read), 1000);
}

TEST(DemoClock, AReadingBelowTheStartGivesZeroAndCountsOnFromThere)
{
    std::vector<irr::u32> readings = {5000, 5100, 4000, 4010, 4500};
    size_t next = 0;
    DemoClock clock;
    auto read = [&] { return readings[next++]; };
    EXPECT_EQ(clock.tick(read), 100);
    EXPECT_EQ(clock.tick(read), 0);
    EXPECT_EQ(clock.tick(read), 10);
    EXPECT_EQ(clock.tick(read), 500);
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
        setSchedule({&row, 1, &transition});
        running = true;
        demoTime = 0;
        demoTimeMs = 0;
    }
    void TearDown() override
    {
        setSchedule({nullptr, 0, nullptr});
        running = true;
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
    EXPECT_FALSE(running);
}

TEST_F(FrameLoopTest, EscapePressedEndsTheLoopBeforeTheNextFrameReleaseAloneDoesNot)
{
    EventReceiver receiver;
    irr::SEvent key{};
    key.EventType = irr::EET_KEY_INPUT_EVENT;
    key.KeyInput.Key = irr::KEY_ESCAPE;
    key.KeyInput.PressedDown = false;
    EXPECT_FALSE(receiver.OnEvent(key));
    EXPECT_TRUE(running);

    key.KeyInput.Key = irr::KEY_SPACE;
    key.KeyInput.PressedDown = true;
    EXPECT_FALSE(receiver.OnEvent(key));
    EXPECT_TRUE(running);

    ASSERT_TRUE(loopGoesOn());
    drawFrame(1000);
    key.KeyInput.Key = irr::KEY_ESCAPE;
    EXPECT_TRUE(receiver.OnEvent(key));
    EXPECT_FALSE(loopGoesOn());
    EXPECT_EQ(counter.times.size(), 1u);
}

} // namespace
