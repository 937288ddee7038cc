// jubilee-capture's arguments and its frame schedule (no window needed).
#include <cstdio>
#include <string>
#include <vector>

#include "capture/capture.h"
#include "test_support.h"

namespace {

bool parse(std::vector<std::string> args, CaptureOptions& options, std::string& error)
{
    args.insert(args.begin(), "jubilee-capture");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    return parseCaptureOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

struct Frame {
    int ms;
    bool still;
    bool fixed;
    bool operator==(const Frame& o) const { return ms == o.ms && still == o.still && fixed == o.fixed; }
};

std::vector<Frame> walk(const CaptureOptions& options, size_t limit = 1000)
{
    FrameSchedule schedule(options);
    std::vector<Frame> frames;
    Frame f{};
    while (frames.size() < limit && schedule.next(f.ms, f.still, f.fixed))
        frames.push_back(f);
    return frames;
}

TEST(CaptureOptions, ParsesValuesAndRejectsUnusableOnes)
{
    CaptureOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--fps", "30", "--frames", "5.309,1,1.0", "--out", "/tmp/d", "--until", "2.5", "--bench"}, options, error)) << error;
    EXPECT_EQ(options.fps, 30);
    EXPECT_EQ(options.stillsMs, (std::vector<int>{1000, 5309}));
    EXPECT_EQ(options.outDir, "/tmp/d");
    EXPECT_EQ(options.untilMs, 2500);
    EXPECT_TRUE(options.bench);

    const std::vector<std::vector<std::string>> bad = {
        {"--fps", "0"}, {"--fps", "2.5"}, {"--fps"}, {"--frames", "1,,2"}, {"--frames", "x"},
        {"--frames", "-1"}, {"--until", "nan"}, {"--what"}};
    for (const auto& args : bad) {
        CaptureOptions o;
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(CaptureOptions, SizeIsWidthByHeightWithinTheLimits)
{
    CaptureOptions options;
    std::string error;
    EXPECT_EQ(options.width, 1280);
    EXPECT_EQ(options.height, 720);
    ASSERT_TRUE(parse({"--size", "3840x2160"}, options, error)) << error;
    EXPECT_EQ(options.width, 3840);
    EXPECT_EQ(options.height, 2160);
    ASSERT_TRUE(parse({"--size", "2560X1080", "--video", "a.mp4"}, options, error)) << error;
    EXPECT_EQ(options.width, 2560);

    const std::vector<std::vector<std::string>> bad = {
        {"--size"}, {"--size", "1920"}, {"--size", "1920x"}, {"--size", "x1080"}, {"--size", "15x720"},
        {"--size", "1280x8193"}, {"--size", "-1280x720"}, {"--size", "1280x720x2"}, {"--size", "1e3x720"},
        {"--size", "1281x720", "--video", "a.mp4"}};
    for (const auto& args : bad) {
        CaptureOptions o;
        EXPECT_FALSE(parse(args, o, error)) << args.back();
        EXPECT_FALSE(error.empty());
    }
}

TEST(CaptureOptions, StillNamesAreZeroPaddedSecondsWithMilliseconds)
{
    EXPECT_EQ(stillName(5309), "005.309.png");
    EXPECT_EQ(stillName(0), "000.000.png");
    EXPECT_EQ(stillName(195000), "195.000.png");
}

TEST(FrameSchedule, DrawsEveryFixedFrameBeforeAStillAndStopsAfterTheLastStill)
{
    CaptureOptions options;
    options.fps = 60;
    options.stillsMs = {50};
    const std::vector<Frame> frames = walk(options);
    const std::vector<Frame> expected = {
        {0, false, true}, {16, false, true}, {33, false, true}, {50, true, true}};
    EXPECT_EQ(frames, expected);

    options.stillsMs = {40};
    const std::vector<Frame> between = walk(options);
    ASSERT_EQ(between.size(), 4u);
    EXPECT_EQ(between[3], (Frame{40, true, false}));
}

TEST(FrameSchedule, UntilEndsTheRunAndVideoRunsToTheEnd)
{
    CaptureOptions options;
    options.fps = 10;
    options.untilMs = 250;
    EXPECT_EQ(walk(options).size(), 3u); // 0, 100, 200

    options.untilMs = -1;
    options.videoFile = "/tmp/x.mp4";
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
        std::vector<Frame> frames = walk(options, 20000);
        for (size_t i = 0; i + 1 < frames.size(); ++i) {
            if (frames[i].ms >= 195000)
                frames.resize(i + 2); // the demo's loop draws one frame past its length
        }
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
    EXPECT_EQ(keptFrameCount(video), 1952);
}

TEST(OutputFolder, IsMadeWithItsParentsOrRefusedNamingTheFolderAndTheReason)
{
    const std::string root = makeTempFolder();
    std::string error;
    EXPECT_TRUE(prepareOutputFolder(root + "/a/b/c", error)) << error;
    EXPECT_TRUE(prepareOutputFolder(root + "/a/b/c", error)) << "an existing folder is fine: " << error;
    FILE* f = std::fopen((root + "/file").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    const struct {
        std::string folder, named, reason;
    } refused[] = {
        {root + "/file", root + "/file", "Not a directory"},
        {root + "/file/sub/more", root + "/file/sub", "Not a directory"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.folder);
        error.clear();
        EXPECT_FALSE(prepareOutputFolder(r.folder, error));
        EXPECT_NE(error.find(r.named + ": " + r.reason), std::string::npos) << error;
    }
}

} // namespace
