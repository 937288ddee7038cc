// jubilee-capture --jobs: stills split between two jobs are the very bytes one job writes, with
// the boundary inside a scene that moves by fixed steps per frame (Zarnel, from 135.9 s), so the
// frames a job runs without drawing must carry that scene's state exactly. A video made by two
// jobs decodes to the same frames as one job's.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "test_support.h"
#include "window_test_support.h"

namespace {

TEST(CaptureJobs, TwoJobsWriteTheSameStillsAsOne)
{
    // Job 0 keeps 137 and 140, job 1 keeps 143 and 146 and runs everything before undrawn.
    const std::string times = "137,140,143,146";
    const std::vector<std::string> stills = {"137.000.png", "140.000.png", "143.000.png", "146.000.png"};
    const auto capture = [&](const std::string& jobs) {
        const std::string folder = makeDemoFolder(false);
        return std::make_pair(folder, std::make_unique<DemoProcess>(folder,
            std::vector<std::string>{"--fps", "1", "--frames", times, "--out", folder + "/frames", "--jobs", jobs},
            std::vector<std::string>{}, "jubilee-capture"));
    };
    auto one = capture("1");
    ASSERT_EQ(one.second->waitForExit(1800000), 0) << one.second->errors();
    auto two = capture("2");
    ASSERT_EQ(two.second->waitForExit(1800000), 0) << two.second->errors();
    for (const std::string& still : stills) {
        const std::string a = readFile(one.first + "/frames/" + still), b = readFile(two.first + "/frames/" + still);
        ASSERT_FALSE(a.empty()) << still;
        EXPECT_TRUE(a == b) << still << " differs between one job and two";
    }
}

// The MD5 of every decoded video frame of `file`, one a line (ffmpeg's framemd5).
std::string decodedFrames(const std::string& file)
{
    FILE* pipe = popen(("ffmpeg -loglevel error -i '" + file + "' -map 0:v -f framemd5 - 2>&1").c_str(), "r");
    std::string sums;
    char line[512];
    while (pipe && std::fgets(line, sizeof line, pipe)) {
        if (line[0] != '#')
            sums += std::string(line).substr(std::string(line).rfind(',') + 1);
    }
    if (pipe)
        pclose(pipe);
    return sums;
}

TEST(CaptureJobs, TwoJobsMakeAVideoThatDecodesToOneJobsFrames)
{
    // 25 frames in three segments of 10: job 0 encodes the first two, job 1 the third.
    std::string videos[2];
    for (int jobs = 1; jobs <= 2; ++jobs) {
        const std::string folder = makeDemoFolder(false);
        videos[jobs - 1] = folder + "/demo.mp4";
        DemoProcess capture(folder, {"--fps", "2", "--until", "12", "--video", videos[jobs - 1], "--jobs",
                                     std::to_string(jobs)}, {}, "jubilee-capture");
        ASSERT_EQ(capture.waitForExit(1800000), 0) << capture.errors();
    }
    const std::string one = decodedFrames(videos[0]), two = decodedFrames(videos[1]);
    EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 25);
    EXPECT_TRUE(one == two) << "decoded frames differ between one job and two";
}

} // namespace
