// jubilee-capture draws each frame from its demo time alone, so how a capture is shared among
// jobs, and where it starts, changes no picture: stills made by two jobs are the very bytes one
// job writes (one still in each scene, where surfaces meet at equal depth and the drawing order
// decides what shows, and Zarnel, whose satellites once moved by steps per frame), and a video
// made by two jobs, or started later with --from, decodes to the same frames as one job's.
#include <algorithm>
#include <cstdio>

#include "test_support.h"
#include "window_test_support.h"

namespace {

// Runs jubilee-capture with `args` in a demo folder of its own (no music); returns the folder.
std::string capture(std::vector<std::string> args, const std::string& jobs)
{
    const std::string folder = makeDemoFolder(false);
    for (std::string& arg : args) {
        if (arg.rfind("FOLDER/", 0) == 0)
            arg = folder + arg.substr(6);
    }
    args.insert(args.end(), {"--jobs", jobs});
    DemoProcess run(folder, args, {}, "jubilee-capture");
    EXPECT_EQ(run.waitForExit(1800000), 0) << run.errors();
    return folder;
}

TEST(CaptureJobs, TwoJobsWriteTheSameStillsAsOne)
{
    // Job 1 of two starts cold at 143 s, inside Zarnel, where one job has drawn 140 s before.
    const std::vector<std::string> times = {"040", "060", "076", "093", "106", "125", "140",
                                            "143", "146", "150", "160", "170", "180", "188"};
    const std::vector<std::string> args = {"--frames", "40,60,76,93,106,125,140,143,146,150,160,170,180,188", "--out",
                                           "FOLDER/frames"};
    const std::string one = capture(args, "1"), two = capture(args, "2");
    for (const std::string& time : times) {
        const std::string name = "/frames/" + time + ".000.png";
        const std::string a = readFile(one + name);
        ASSERT_FALSE(a.empty()) << name;
        EXPECT_TRUE(a == readFile(two + name)) << name << " differs between one job and two";
    }
}

// The MD5 of every decoded video frame of `file`, one a line (ffmpeg's framemd5).
std::vector<std::string> decodedFrames(const std::string& file)
{
    FILE* pipe = popen(("ffmpeg -loglevel error -i '" + file + "' -map 0:v -f framemd5 - 2>&1").c_str(), "r");
    std::vector<std::string> sums;
    char line[512];
    while (pipe && std::fgets(line, sizeof line, pipe)) {
        if (line[0] != '#')
            sums.push_back(std::string(line).substr(std::string(line).rfind(',') + 1));
    }
    if (pipe)
        pclose(pipe);
    return sums;
}

TEST(CaptureJobs, TwoJobsAndALaterStartMakeVideosThatDecodeToOneJobsFrames)
{
    // 25 frames in segments of 10: two jobs encode two segments and one. From 5 s, the
    // segments start at frame 10 as the whole video's second one does.
    const std::vector<std::string> whole = {"--fps", "2", "--until", "12", "--video", "FOLDER/demo.mp4"};
    std::vector<std::string> later = whole;
    later.insert(later.end(), {"--from", "5"});
    const std::vector<std::string> one = decodedFrames(capture(whole, "1") + "/demo.mp4");
    const std::vector<std::string> two = decodedFrames(capture(whole, "2") + "/demo.mp4");
    const std::vector<std::string> fromFive = decodedFrames(capture(later, "2") + "/demo.mp4");
    ASSERT_EQ(one.size(), 25u);
    EXPECT_TRUE(one == two) << "decoded frames differ between one job and two";
    EXPECT_TRUE(fromFive == std::vector<std::string>(one.begin() + 10, one.end()))
        << fromFive.size() << " frames from 5 s, not the whole video's last 15";
}

} // namespace
