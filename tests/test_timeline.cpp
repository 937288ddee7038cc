// The timeline passes on recording effects: dispatch over half-open spans, the transition
// level, init failures and the release pass; and the show's own table, which must tile the show.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/demo.h"
#include "core/fx.h"
#include "fx/fx_puffpts.h"
#include "fx/schedule.h"
#include "test_support.h"

namespace {

// Log shared by the recording effects, one "name.method" string per call with the milliseconds
// added for a render. It is global, so tests clear it before the pass they want to examine, and
// its order is the order of the calls.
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
    void prefetch() override { calls.push_back(name + ".prefetch"); }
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
        // Addresses are taken in a second loop because a growing vector moves its elements, so
        // pointers taken during the first loop could be left dangling.
        for (int i = 0; i < TIMELINE_ROWS; ++i) {
            rows[i] = timeline[i]; // the real schedule's names and times
            rows[i].fx = &fxs[i];
        }
    }

    // Runs one update at `timeMs` and returns the rows that rendered.
    std::vector<std::string> renderedAt(int timeMs)
    {
        // Clearing first limits the result to this one update. The log stays filled afterwards, so
        // a test can also look at the full call strings.
        calls.clear();
        updateEffects(rows, TIMELINE_ROWS, timeMs, &transition);
        std::vector<std::string> names;
        // Cuts each entry at its first dot: "r10.render 14330" becomes "r10".
        for (const std::string& c : calls)
            names.push_back(c.substr(0, c.find('.')));
        return names;
    }

    std::vector<RecordingFx> fxs;
    // Copies of the real rows, so a pass that clears an fx pointer here leaves the show's own
    // table untouched.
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

// A loop that loads the rows as they come, run over the whole show a millisecond at a time:
// what it loads when, and what it holds at once.
class RowLoadingTest : public TimelineTest {
protected:
    void SetUp() override
    {
        TimelineTest::SetUp();
        schedule = {rows, TIMELINE_ROWS, &transition, showSchedule().length};
    }

    // One frame at `timeMs` as drawFrame runs it, the draw left out; the rows it loaded, each
    // noted with the frame's time.
    void frame(int timeMs)
    {
        calls.clear();
        prepareRows(schedule, timeMs / 1000.0);
        loadNextRows(schedule, timeMs / 1000.0);
        for (const std::string& c : calls) {
            const std::string row = c.substr(0, c.find('.')) + " " + std::to_string(timeMs);
            if (c.find(".init") != std::string::npos)
                loads.push_back(row);
            if (c.find(".prefetch") != std::string::npos)
                prefetches.push_back(row);
            if (c.find(".render -1") != std::string::npos)
                prewarms.push_back(row);
        }
    }

    std::vector<std::string> loadedRows() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < TIMELINE_ROWS; ++i) {
            if (rows[i].fx && rows[i].fx->initialized)
                names.push_back(fxs[i].name);
        }
        return names;
    }

    Schedule schedule{};
    std::vector<std::string> loads;
    std::vector<std::string> prefetches;
    std::vector<std::string> prewarms;
};

TEST_F(RowLoadingTest, EachRowLoadsAtTheHandOverBeforeItsOwnTheRowAfterItPrefetchesAndEachGoesOnceItsShowEnds)
{
    initEffectsShownAt(schedule, 0.0);
    EXPECT_EQ(loadedRows(), (Rows{"r0", PUFFS}));
    const int lengthMs = static_cast<int>(schedule.length * 1000);
    size_t mostHeld = 0;
    for (int ms = 0; ms <= lengthMs; ++ms) {
        frame(ms);
        const double t = ms / 1000.0;
        std::vector<std::string> held;
        for (int i = 0; i < TIMELINE_ROWS; ++i) {
            const bool loaded = rows[i].fx->initialized;
            ASSERT_TRUE(loaded || !isShown(rows[i], t)) << rows[i].name << " shown but not loaded at " << ms;
            if (loaded && !shownThroughout(rows[i], schedule.length))
                held.push_back(rows[i].name);
        }
        mostHeld = std::max(mostHeld, held.size());
    }
    // The logo after the first frame; every other row at the end of the show of the row two
    // before it, when the row before it is alone on screen.
    EXPECT_EQ(loads, (std::vector<std::string>{"r1 0", "r2 15330", "r3 33994", "r4 53000", "r5 67947", "r6 84958",
                                               "r7 101955", "r8 110440", "r9 135922"}));
    // Each prewarmed after the next frame, a pause of its own.
    EXPECT_EQ(prewarms, (std::vector<std::string>{"r1 1", "r2 15331", "r3 33995", "r4 53001", "r5 67948", "r6 84959",
                                                  "r7 101956", "r8 110441", "r9 135923"}));
    // Each load has the row after the loaded one prefetch.
    EXPECT_EQ(prefetches, (std::vector<std::string>{"r2 0", "r3 15330", "r4 33994", "r5 53000", "r6 67947",
                                                    "r7 84958", "r8 101955", "r9 110440"}));
    EXPECT_EQ(mostHeld, 2u);
    // The show's last frame, at its length, shows the puffs alone.
    EXPECT_EQ(loadedRows(), (Rows{PUFFS}));
}

TEST_F(RowLoadingTest, ASeekLoadsWhatItLandsOnAndReleasesWhatItLeaves)
{
    initEffectsShownAt(schedule, 0.0);
    for (int ms = 0; ms <= 120000; ms += 5)
        frame(ms);
    EXPECT_EQ(loadedRows(), (Rows{"r7", "r8", PUFFS}));
    calls.clear();
    frame(20000); // back into the logo, which is alone there: the next row loads too
    EXPECT_EQ(loadedRows(), (Rows{"r1", "r2", PUFFS}));
    std::vector<std::string> released;
    for (const std::string& c : calls) {
        if (c.find(".deinit") != std::string::npos)
            released.push_back(c);
    }
    EXPECT_EQ(released, (std::vector<std::string>{"r7.deinit", "r8.deinit"}));
    // Forward past several rows: only the one shown there and the next.
    frame(60000);
    EXPECT_EQ(loadedRows(), (Rows{"r3", "r4", PUFFS}));
    EXPECT_EQ(renderedAt(60000), (Rows{"r3", PUFFS}));
}

TEST_F(RowLoadingTest, ARowWhoseInitFailsIsReportedOnceAndNeverTriedAgain)
{
    RecordingFx failing("bad", false);
    rows[4].fx = &failing;
    initEffectsShownAt(schedule, 0.0);
    for (int ms = 0; ms <= 90000; ms += 5)
        frame(ms);
    EXPECT_EQ(std::count(loads.begin(), loads.end(), "bad 53000"), 1);
    EXPECT_EQ(std::count_if(loads.begin(), loads.end(), [](const std::string& l) { return l.rfind("bad", 0) == 0; }), 1);
    ASSERT_EQ(reports.reports().size(), 1u);
    EXPECT_EQ(rows[4].fx, nullptr);
    // The row after it is the next to start from the next frame on, and loads then.
    EXPECT_NE(std::find(loads.begin(), loads.end(), "r5 53005"), loads.end());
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
