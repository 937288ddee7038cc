// jubilee-capture --jobs: stills split between two jobs are the very bytes one job writes, with
// the boundary inside a scene that moves by fixed steps per frame (Zarnel, from 135.9 s), so the
// frames a job runs without drawing must carry that scene's state exactly.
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

} // namespace
