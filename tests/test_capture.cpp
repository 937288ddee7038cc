// jubilee-capture's arguments and its frame schedule (no window needed).
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "capture/capture.h"
#include "test_support.h"

namespace {

// The argv of a program run with `args` (a program name goes first); points into `args`.
std::vector<char*> argvOf(std::vector<std::string>& args)
{
    // The insertion comes before any pointer is taken: it moves the strings and may reallocate the
    // vector, which would leave earlier pointers dangling.
    args.insert(args.begin(), "program");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // The pointers hold as long as args is neither changed nor destroyed. No null pointer ends the
    // list, so callers pass its size as the count.
    return argv;
}

// args is taken by value: the copy receives the program name and lives until the parser returns,
// so the argv pointers stay valid during the call.
bool parse(std::vector<std::string> args, CaptureOptions& options, std::string& error)
{
    std::vector<char*> argv = argvOf(args);
    return parseCaptureOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

// One step of the schedule, its time in whole milliseconds. Both flags can be set at once: at 60
// fps with a still asked for at 50 ms, video frame 3 and the still are one entry.
struct Frame {
    int ms;
    bool still;
    bool fixed;
    bool operator==(const Frame& o) const { return ms == o.ms && still == o.still && fixed == o.fixed; }
};

// Collects what the schedule gives until next() returns false or limit is reached. The limit is
// needed for a video without an end time, whose schedule runs on past the demo's end.
std::vector<Frame> walk(const CaptureOptions& options, size_t limit = 1000)
{
    FrameSchedule schedule(options);
    std::vector<Frame> frames;
    Frame f{};
    while (frames.size() < limit && schedule.next(f.ms, f.still, f.fixed))
        frames.push_back(f);
    return frames;
}

TEST(CaptureOptions, ParsesValuesAndRejectsUnusableOnesWithTheOptionNamed)
{
    CaptureOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--fps", "30", "--frames", "5.309,1,1.0", "--out", "/tmp/d", "--from", "0.5", "--until", "7.5",
                       "--bench", "--jobs", "3", "--slice", "1/2", "--puff-squares"}, options, error)) << error;
    EXPECT_EQ(options.fps, 30);
    // The times come out sorted, in milliseconds and without duplicates: 1 and 1.0 are both 1000,
    // so three times given leave two.
    EXPECT_EQ(options.stillsMs, (std::vector<int>{1000, 5309}));
    EXPECT_EQ(options.outDir, "/tmp/d");
    EXPECT_EQ(options.fromMs, 500);
    EXPECT_EQ(options.untilMs, 7500);
    EXPECT_TRUE(options.bench && options.puffSquares);
    EXPECT_EQ(options.jobs, 3);
    EXPECT_EQ(options.slice, 1);
    EXPECT_EQ(options.slices, 2);

    // Each error here is the start of the expected message, so the text after it is free. Slices
    // count from 0, which puts 2/2 past the last one, and 0/2x fails on its trailing letter.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } bad[] = {
        {{"--fps", "0"}, "--fps takes a whole number from 1 to 1000"},
        {{"--fps", "2.5"}, "--fps takes a whole number"},
        {{"--fps"}, "--fps needs a value"},
        {{"--frames", "1,,2"}, "--frames takes times"},
        {{"--frames", "x"}, "--frames takes times"},
        {{"--frames", "-1"}, "--frames takes times"},
        {{"--until", "nan"}, "--until takes a time in seconds"},
        {{"--jobs", "65"}, "--jobs takes a whole number from 1 to 64"},
        {{"--slice", "2/2"}, "--slice takes K/N"},
        {{"--slice", "0/2x"}, "--slice takes K/N"},
        {{"--video"}, "--video needs a value"},
        {{"--what"}, "unknown argument: --what"},
        {{"--from", "195"}, "--from is at or past the demo's end"},
        {{"--from", "10", "--until", "5"}, "--until is before --from"},
        {{"--from", "10", "--frames", "12,9.5"}, "--frames asks for 9.500, before --from 10.000"},
        {{"--from=x"}, "--from takes a time in seconds"},
        {{"--bench=1"}, "unknown argument: --bench=1"},
    };
    for (const auto& b : bad) {
        // Fresh options for each case, so that a value accepted before the failure, such as a
        // --from of 10, cannot affect the next one.
        CaptureOptions o;
        EXPECT_FALSE(parse(b.args, o, error)) << b.args[0];
        EXPECT_EQ(error.rfind(b.error, 0), 0u) << error;
    }
}

TEST(CaptureOptions, AnOptionWithAValueMayBeWrittenWithAnEqualsSign)
{
    CaptureOptions options;
    std::string error;
    // The value starts after the first equals sign, so the second one in /tmp/a=b stays part of
    // the path.
    ASSERT_TRUE(parse({"--fps=30", "--from=0.5", "--out=/tmp/a=b", "--frames", "1"}, options, error)) << error;
    EXPECT_EQ(options.fps, 30);
    EXPECT_EQ(options.fromMs, 500);
    EXPECT_EQ(options.outDir, "/tmp/a=b");
}

// jubilee's own command line: --from through the capture's row, everything else kept in order.
TEST(CaptureOptions, TheShowTakesFromThroughTheSameRowAndKeepsTheRest)
{
    // Times round to the nearest millisecond: 12.3456 s is 12345.6 ms and gives 12346. An option
    // of the capture such as --fps is not interpreted here but handed on with its value.
    const struct {
        std::vector<std::string> args;
        int fromMs;
        std::vector<std::string> rest;
    } good[] = {
        {{}, 0, {}},
        {{"w", "--from", "93"}, 93000, {"w"}},
        {{"--from=12.3456", "wide", "x"}, 12346, {"wide", "x"}},
        {{"--fps", "30", "--from", "1"}, 1000, {"--fps", "30"}},
    };
    for (const auto& g : good) {
        std::vector<std::string> args = g.args;
        std::vector<char*> argv = argvOf(args);
        // Starts at a value no case expects, so the case without arguments shows that the parser
        // itself sets 0.
        int fromMs = -1;
        std::vector<std::string> rest;
        std::string error;
        ASSERT_TRUE(parseShowOptions(static_cast<int>(argv.size()), argv.data(), fromMs, rest, error)) << error;
        EXPECT_EQ(fromMs, g.fromMs);
        EXPECT_EQ(rest, g.rest);
    }
}

TEST(CaptureOptions, HelpAndUsageShowEveryOptionWithinEightyColumns)
{
    const std::string help = captureHelp(), usage = captureUsage();
    EXPECT_EQ(help.rfind(usage, 0), 0u) << "the help starts with the usage";
    const std::vector<std::string> names = captureOptionNames();
    for (const char* name : {"--fps", "--from", "--jobs", "--help", "--version"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    for (const std::string& name : names) {
        EXPECT_NE(usage.find("[" + name), std::string::npos) << name << " is missing from the usage:\n" << usage;
        // The newline and indent tie the name to the start of a help line, and the space after it
        // keeps --bench from being found in --bench-out.
        EXPECT_NE(help.find("\n  " + name + " "), std::string::npos) << name << " is missing from:\n" << help;
    }
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
}

TEST(CaptureOptions, JobsAreGivenWhatDecidesTheirFramesAndNothingOfTheBench)
{
    CaptureOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--fps", "30", "--frames", "5.309,1", "--out", "/tmp/d", "--video", "/tmp/v.mp4", "--from",
                       "0.5", "--until", "7.25", "--size", "640x360", "--puff-squares", "--jobs", "3", "--bench-out",
                       "/tmp/b.csv", "--plot", "/tmp/p.svg", "--bench"}, options, error)) << error;
    const std::vector<std::string> args = jobArguments(options, 1, 3);
    // Times are written as seconds with three decimals and the stills in sorted order. The job
    // count, --bench, --bench-out and --plot are left out, and the slice takes their place at the
    // end.
    const std::vector<std::string> expected = {"--fps", "30", "--frames", "1.000,5.309", "--out", "/tmp/d", "--video",
        "/tmp/v.mp4", "--from", "0.500", "--until", "7.250", "--size", "640x360", "--puff-squares", "--slice", "1/3"};
    EXPECT_EQ(args, expected);
    // A job's arguments give back the same job.
    CaptureOptions job;
    // Three decimals hold a whole number of milliseconds exactly, so 7.25 s becomes 7250, is
    // written as 7.250 and reads back as 7250.
    ASSERT_TRUE(parse(args, job, error)) << error;
    EXPECT_EQ(jobArguments(job, 1, 3), args);

    CaptureOptions plain;
    // Frame rate, folder and size are passed on even at their defaults, while times, stills and
    // video that were not set add no argument.
    EXPECT_EQ(jobArguments(plain, 0, 2), (std::vector<std::string>{"--fps", "60", "--out", plain.outDir, "--size",
                                                                   "1280x720", "--slice", "0/2"}));
}

TEST(CaptureOptions, StillNamesAreZeroPaddedSecondsWithMilliseconds)
{
    // 5309 ms is 5 s and 309 ms. With three digits for the seconds, names sorted as text are also
    // in time order.
    EXPECT_EQ(stillName(5309), "005.309.png");
    EXPECT_EQ(stillName(0), "000.000.png");
    EXPECT_EQ(stillName(195000), "195.000.png");
}

TEST(FrameSchedule, StillsAloneAreTheOnlyFramesAndAVideoHasThemBetweenItsFrames)
{
    CaptureOptions options;
    options.fps = 60;
    options.stillsMs = {40, 50, 9000};
    options.untilMs = 5000;
    // The still at 9000 lies past the end at 5000 and is dropped. The one at 50 is not marked
    // fixed although a 60 fps frame falls there, since stills without a video switch the fixed
    // frames off.
    EXPECT_EQ(walk(options), (std::vector<Frame>{{40, true, false}, {50, true, false}}));

    options.untilMs = 50;
    options.videoFile = "/tmp/x.mp4";
    // Frame k is drawn at k * 1000 / 60 ms rounded down, giving 0, 16, 33 and 50. The end time is
    // inclusive, and at 50 the still and the fixed frame merge into one entry.
    const std::vector<Frame> expected = {
        {0, false, true}, {16, false, true}, {33, false, true}, {40, true, false}, {50, true, true}};
    EXPECT_EQ(walk(options), expected);
}

TEST(FrameSchedule, FromStartsAtTheFirstFixedFrameAtOrAfterIt)
{
    // The first frame is picked by its exact time and videoStart keeps the exact fraction. At 7
    // fps from 500 ms, frame 3 at 428.57 is too early, so frame 4 at 571.43 is first and is drawn
    // at 571.
    const struct {
        int fps, fromMs, firstMs;
        double videoStart;
    } cases[] = {
        {60, 0, 0, 0.0},
        {60, 1000, 1000, 1.0},
        {60, 1010, 1016, 61.0 / 60}, // frame 61 is at 1016.67 ms, drawn at 1016
        {30, 1001, 1033, 31.0 / 30},
        {7, 500, 571, 4.0 / 7},
    };
    for (const auto& c : cases) {
        CaptureOptions options;
        options.fps = c.fps;
        options.fromMs = c.fromMs;
        // 200 ms is longer than the widest frame gap here, about 143 ms at 7 fps, so every case
        // has at least one frame.
        options.untilMs = c.fromMs + 200;
        options.videoFile = "/tmp/x.mp4";
        const std::vector<Frame> frames = walk(options);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.front().ms, c.firstMs) << c.fps << " fps from " << c.fromMs;
        EXPECT_DOUBLE_EQ(videoStartSeconds(options), c.videoStart);
    }
}

TEST(FrameSchedule, UntilEndsTheRunAndVideoRunsToTheEnd)
{
    CaptureOptions options;
    options.fps = 10;
    options.untilMs = 250;
    EXPECT_EQ(walk(options).size(), 3u); // 0, 100, 200

    options.untilMs = -1;
    options.videoFile = "/tmp/x.mp4";
    // At 10 fps, 5000 frames cover 500 s, well past the demo's 195 s: with no end time set, the
    // schedule does not stop by itself.
    EXPECT_EQ(walk(options, 5000).size(), 5000u); // the demo's own end stops a video run
}

TEST(FrameSlice, EveryKeptFrameFallsInExactlyOneSliceInOrder)
{
    struct Case {
        const char* name;
        int fps;
        std::vector<int> stills;
        bool video;
        int untilMs;
        int jobs;
    };
    const Case cases[] = {
        {"stills", 10, {1000, 1050, 2000, 2500, 3000}, false, -1, 2},
        {"stills, more jobs than fit evenly", 10, {1000, 1050, 2000, 2500, 3000}, false, -1, 3},
        {"video to the end", 30, {}, true, -1, 2},
        {"video with stills between its frames", 30, {1010, 2020}, true, 3000, 3},
    };
    for (const Case& c : cases) {
        CaptureOptions options;
        options.fps = c.fps;
        options.stillsMs = c.stills;
        options.untilMs = c.untilMs;
        if (c.video)
            options.videoFile = "/tmp/x.mp4";
        // The limit leaves room for the longest case: 195 s at 30 fps is about 5850 frames.
        std::vector<Frame> frames = walk(options, 20000);
        for (size_t i = 0; i + 1 < frames.size(); ++i) {
            if (frames[i].ms >= 195000)
                frames.resize(i + 2); // the demo's loop draws one frame past its length
        }
        // Holds positions in the schedule, not times, because the slices give their bounds in the
        // same numbering.
        std::vector<long> kept;
        for (size_t i = 0; i < frames.size(); ++i) {
            if (frames[i].still || (c.video && frames[i].fixed))
                kept.push_back(static_cast<long>(i));
        }
        ASSERT_EQ(keptFrameCount(options), static_cast<long>(kept.size())) << c.name;
        // The kept frames, slice after slice, are all kept frames in order, each once.
        std::vector<long> covered;
        for (int k = 0; k < c.jobs; ++k) {
            const FrameSlice slice = frameSlice(options, k, c.jobs);
            for (long index : kept) {
                // Both bounds are inclusive. A frame in two slices would appear twice in covered
                // and one between slices would be absent, so the comparison below catches overlaps
                // as well as gaps.
                if (index >= slice.first && index <= slice.last)
                    covered.push_back(index);
            }
        }
        EXPECT_EQ(covered, kept) << c.name;
    }
    // A video runs one frame past the demo's length, as the demo's own loop does.
    CaptureOptions video;
    video.fps = 10;
    video.videoFile = "/tmp/x.mp4";
    // At 10 fps, frames 0 to 1950 lie at 0 to 195000 ms, which makes 1951, and the one frame past
    // the end makes 1952.
    EXPECT_EQ(keptFrameCount(video), 1952);
}

TEST(OutputFolder, IsMadeWithItsParentsOrRefusedNamingTheFolderAndTheReason)
{
    const std::string root = makeTempFolder();
    std::string error;
    EXPECT_TRUE(prepareOutputFolder(root + "/a/b/c", error)) << error;
    EXPECT_TRUE(prepareOutputFolder(root + "/a/b/c", error)) << "an existing folder is fine: " << error;
    // An ordinary file stands where a folder is wanted, first as the folder itself and then as a
    // parent of it.
    FILE* f = std::fopen((root + "/file").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    for (const std::string& folder : {root + "/file", root + "/file/sub/more"}) {
        error.clear();
        EXPECT_FALSE(prepareOutputFolder(folder, error));
        // The message names the whole folder asked for, even when it is a parent further up that
        // cannot be used.
        EXPECT_EQ(error, "cannot make folder " + folder + ": Not a directory");
    }
}

} // namespace
