// The timeline passes on recording effects: dispatch over half-open spans, the transition
// level, init failures and the release pass; and the show's own table, which must tile the show.
#include <cmath>
#include <string>
#include <vector>

#include "core/demo.h"
#include "core/fx.h"
#include "fx/fx_puffpts.h"
#include "fx/schedule.h"
#include "test_support.h"

namespace {

std::vector<std::string> calls;

class RecordingFx : public Fx {
public:
    RecordingFx(std::string name, bool initOk = true) : name(std::move(name)), initOk(initOk) {}
    bool init() override
    {
        calls.push_back(name + ".init");
        if (initOk)
            initialized = true;
        return initOk;
    }
    void deinit() override
    {
        calls.push_back(name + ".deinit");
        initialized = false;
    }
    void render(double time, int timeMs) override
    {
        calls.push_back(name + ".render " + std::to_string(timeMs));
        lastTime = time;
    }
    std::string name;
    bool initOk;
    double lastTime = 0;
};

class TimelineTest : public NullDeviceTest {
protected:
    void SetUp() override
    {
        NullDeviceTest::SetUp();
        calls.clear();
        for (int i = 0; i < TIMELINE_ROWS; ++i) {
            fxs.emplace_back("r" + std::to_string(i));
        }
        for (int i = 0; i < TIMELINE_ROWS; ++i) {
            rows[i] = timeline[i]; // the real schedule's names and times
            rows[i].fx = &fxs[i];
        }
    }

    // Runs one update at `timeMs` and returns the rows that rendered.
    std::vector<std::string> renderedAt(int timeMs)
    {
        calls.clear();
        updateEffects(rows, TIMELINE_ROWS, timeMs, &transition);
        std::vector<std::string> names;
        for (const std::string& c : calls)
            names.push_back(c.substr(0, c.find('.')));
        return names;
    }

    std::vector<RecordingFx> fxs;
    TimelineEntry rows[TIMELINE_ROWS];
    irr::video::SColorf transition;
};

using Rows = std::vector<std::string>;

// The puffs' row, the table's last, by its recording name.
const std::string PUFFS = "r" + std::to_string(TIMELINE_ROWS - 1);

TEST_F(TimelineTest, DrawsTheRowsWhoseHalfOpenSpanHoldsTheClockInTableOrder)
{
    EXPECT_EQ(renderedAt(14330), (Rows{"r0", "r1", PUFFS}));
    EXPECT_EQ(renderedAt(15000), (Rows{"r0", "r1", PUFFS}));
    EXPECT_EQ(renderedAt(15330), (Rows{"r1", PUFFS}));
    EXPECT_EQ(renderedAt(static_cast<int>(showSchedule().length * 1000)), (Rows{PUFFS}));
    EXPECT_EQ(renderedAt(0), (Rows{"r0", PUFFS}));
    EXPECT_EQ(calls.front(), "r0.render 0");
}

TEST_F(TimelineTest, TransitionLevelAndPuffAlphaFollowTheNearestShowBoundary)
{
    struct Case {
        int timeMs;
        float level;
        float alpha;
    };
    const Case cases[] = {
        {0, 1.0f, 1.0f},
        {1250, 0.5f, 0.51f},
        {14830, 0.8f, 0.804f},
        {100000, 0.218f, 0.23364f},
        {7000, 0.0f, 0.02f},
        {29738, 1.0f, 1.0f},
        {static_cast<int>(showSchedule().length * 1000), 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        renderedAt(c.timeMs);
        EXPECT_NEAR(transitionLevel(rows, TIMELINE_ROWS, c.timeMs / 1000.0), c.level, 1e-4) << c.timeMs;
        EXPECT_NEAR(transition.a, c.alpha, 1e-4) << c.timeMs;
        EXPECT_EQ(transition.r, 1.0f);
        EXPECT_EQ(transition.g, 1.0f);
        EXPECT_EQ(transition.b, 1.0f);
    }
}

TEST_F(TimelineTest, InitPassCopiesTimesInitsAndPrewarmsEachRowInOrder)
{
    initEffects(rows, TIMELINE_ROWS);
    ASSERT_EQ(calls.size(), 2u * TIMELINE_ROWS);
    EXPECT_EQ(calls[0], "r0.init");
    EXPECT_EQ(calls[1], "r0.render -1");
    EXPECT_EQ(calls.back(), PUFFS + ".render -1");
    for (int i = 0; i < TIMELINE_ROWS; ++i) {
        EXPECT_EQ(fxs[i].showStart, rows[i].showStart) << i;
        EXPECT_EQ(fxs[i].showEnd, rows[i].showEnd) << i;
        EXPECT_EQ(fxs[i].holdStart, rows[i].holdStart) << i;
        EXPECT_EQ(fxs[i].holdEnd, rows[i].holdEnd) << i;
    }
    EXPECT_EQ(fxs[3].lastTime, -1.0);
    EXPECT_TRUE(reports.reports().empty());
}

TEST_F(TimelineTest, FailedInitIsReportedOnceAndTheRowDrawsNoMoreButKeepsItsBoundaries)
{
    RecordingFx failing("bad", false);
    rows[2].fx = &failing;
    initEffects(rows, TIMELINE_ROWS);

    ASSERT_EQ(reports.reports().size(), 1u);
    EXPECT_EQ(reports.reports()[0].caption, "Error");
    EXPECT_EQ(reports.reports()[0].text, std::string("Can't init Fx: ") + timeline[2].name);
    EXPECT_EQ(rows[2].fx, nullptr);
    // The rows after it were still initialised and prewarmed.
    EXPECT_EQ(fxs[3].lastTime, -1.0);

    EXPECT_EQ(renderedAt(static_cast<int>(1000 * (rows[2].showStart + rows[2].showEnd) / 2)), (Rows{PUFFS}));
    EXPECT_FLOAT_EQ(transitionLevel(rows, TIMELINE_ROWS, 53.5), 0.8f);

    calls.clear();
    releaseEffects(rows, TIMELINE_ROWS);
    for (const std::string& c : calls)
        EXPECT_EQ(c.find("bad"), std::string::npos) << c;
    EXPECT_EQ(calls.size(), TIMELINE_ROWS - 1u);
}

TEST_F(TimelineTest, ReleasePassDeinitsEveryRowInOrderAndEmptiesTheTable)
{
    initEffects(rows, TIMELINE_ROWS);
    calls.clear();
    releaseEffects(rows, TIMELINE_ROWS);
    ASSERT_EQ(calls.size(), static_cast<size_t>(TIMELINE_ROWS));
    EXPECT_EQ(calls.front(), "r0.deinit");
    EXPECT_EQ(calls.back(), PUFFS + ".deinit");
    for (const TimelineEntry& row : rows)
        EXPECT_EQ(row.fx, nullptr);
    EXPECT_TRUE(renderedAt(15000).empty());
}

// The rows before the puffs follow one another through the whole show, each starting where or
// before the one before it ends, their holds one after another; the puffs come last, drawn over
// every other row from the first frame to the last.
TEST(Timeline, RowsTileTheShowWithoutGapsAndThePuffsComeLastOverAllOfIt)
{
    const TimelineEntry& puffs = timeline[TIMELINE_ROWS - 1];
    EXPECT_EQ(puffs.fx, &puffPtsFx);
    EXPECT_LE(puffs.showStart, 0.0);
    EXPECT_GE(puffs.showEnd, showSchedule().length);
    EXPECT_EQ(timeline[0].showStart, 0.0);
    EXPECT_GE(timeline[TIMELINE_ROWS - 2].showEnd, showSchedule().length);
    for (int i = 0; i < TIMELINE_ROWS; ++i) {
        const TimelineEntry& row = timeline[i];
        SCOPED_TRACE(row.name);
        EXPECT_NE(row.fx, nullptr);
        EXPECT_LE(row.showStart, row.holdStart);
        EXPECT_LT(row.holdStart, row.holdEnd);
        EXPECT_LE(row.holdEnd, row.showEnd);
        if (i == 0 || i == TIMELINE_ROWS - 1)
            continue;
        const TimelineEntry& before = timeline[i - 1];
        EXPECT_LE(row.showStart, before.showEnd) << "gap after " << before.name;
        EXPECT_GE(row.holdStart, before.holdEnd) << "holds overlap with " << before.name;
    }
}

} // namespace
