// jubilee-capture draws each frame from its demo time alone, so how a capture is shared among
// jobs, and where it starts, changes no picture: stills made by two jobs are the very bytes one
// job writes (one still in each scene, where surfaces meet at equal depth and the drawing order
// decides what shows, and Zarnel, whose satellites once moved by steps per frame), and a video
// made by two jobs, or started later with --from, decodes to the same frames as one job's.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "test_support.h"
#include "window_test_support.h"

namespace {

// Runs jubilee-capture with `args` in a demo folder of its own (no music, or with `music` the
// show's own track); returns the folder.
std::string capture(std::vector<std::string> args, const std::string& jobs, bool music = false)
{
    const std::string folder = makeDemoFolder(false);
    if (music)
        (void)!symlink((std::string(JUBILEE_BUILD_DIR) + "/data/music.ogg").c_str(), (folder + "/data/music.ogg").c_str());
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

// ffprobe's answer for one stream (`select` as its -select_streams) or the file (empty): the
// entries asked for, by name.
std::map<std::string, std::string> probe(const std::string& file, const std::string& select, const std::string& entries)
{
    const std::string command = "ffprobe -v error " + (select.empty() ? "" : "-select_streams " + select + " ")
        + "-show_entries " + entries + " -of default=noprint_wrappers=1 '" + file + "'";
    std::map<std::string, std::string> values;
    std::string line;
    for (char c : shellOutput(command) + "\n") {
        if (c != '\n') {
            line += c;
            continue;
        }
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
        line.clear();
    }
    return values;
}

TEST(CaptureVideo, IsTaggedBt709StartsBothStreamsAtZeroEndsThemTogetherWithHalfSecondClosedGroups)
{
    // 6 frames a second: groups of 3 frames, segments of 30, so two jobs encode 3 segments.
    const std::string file = capture({"--fps", "6", "--from", "50", "--until", "62", "--video", "FOLDER/demo.mp4"}, "2",
                                     true) + "/demo.mp4";
    auto video = probe(file, "v", "stream=codec_name,start_time,duration,color_range,color_space,color_transfer,"
                                  "color_primaries,nb_frames");
    auto audio = probe(file, "a", "stream=codec_name,profile,start_time,duration,sample_rate,bit_rate");
    EXPECT_EQ(video["codec_name"], "h264");
    EXPECT_EQ(video["color_range"], "tv");
    for (const char* tag : {"color_space", "color_transfer", "color_primaries"})
        EXPECT_EQ(video[tag], "bt709") << tag;
    EXPECT_EQ(video["nb_frames"], "73");
    EXPECT_EQ(audio["codec_name"], "aac");
    EXPECT_EQ(audio["profile"], "LC");
    EXPECT_EQ(audio["sample_rate"], "48000");
    EXPECT_GE(std::atol(audio["bit_rate"].c_str()), 320000);
    EXPECT_EQ(std::atof(video["start_time"].c_str()), 0.0);
    EXPECT_EQ(std::atof(audio["start_time"].c_str()), 0.0);
    EXPECT_LE(std::fabs(std::atof(video["duration"].c_str()) - std::atof(audio["duration"].c_str())), 1.0 / 6)
        << "video " << video["duration"] << " s, audio " << audio["duration"] << " s";

    // A keyframe opens every group of three, and nothing else is one.
    const std::string keys = shellOutput("ffprobe -v error -select_streams v -show_entries packet=flags -of csv=p=0 '"
                                         + file + "' | tr -d _ | tr '\\n' ' '");
    std::string expected;
    for (int i = 0; i < 73; ++i)
        expected += i % 3 == 0 ? "K " : " ";
    EXPECT_EQ(keys + " ", expected);

    // The index before the pictures, and no edit list on either track.
    const std::string boxes = shellOutput("ffprobe -v trace '" + file + "' 2>&1 | grep -o \"type:'[a-z]*' parent:'root'\\|type:'elst'\"");
    EXPECT_LT(boxes.find("moov"), boxes.find("mdat")) << boxes;
    EXPECT_EQ(boxes.find("elst"), std::string::npos) << boxes;
}

TEST(CaptureVideo, WithoutFfmpegItSaysSoInOneLineBeforeDrawingAndExitsOne)
{
    const std::string folder = makeDemoFolder(false);
    DemoProcess run(folder, {"--video", folder + "/demo.mp4", "--until", "1"}, {"PATH=" + folder}, "jubilee-capture");
    EXPECT_EQ(run.waitForExit(120000), 1);
    EXPECT_EQ(run.errors(), "jubilee-capture: --video needs ffmpeg, and there is none on PATH (Debian: apt install ffmpeg)\n");
}

TEST(CaptureProgress, CountsTheWholeCaptureAcrossJobsToUntilAndNamesTheFileWritten)
{
    // Standard error is a file here, not a terminal: plain lines, the last one the total.
    const std::string folder = capture({"--fps", "10", "--from", "2", "--until", "5", "--video", "FOLDER/demo.mp4"}, "2");
    const std::string errors = readFile(folder + "/stderr.txt");
    const size_t last = errors.rfind("jubilee-capture: 31/31 frames, 3.0 of 3.0 s, ");
    ASSERT_NE(last, std::string::npos) << errors;
    EXPECT_NE(errors.find(" left\n", last), std::string::npos) << errors;
    EXPECT_NE(errors.find("jubilee-capture: wrote " + folder + "/demo.mp4 (", last), std::string::npos) << errors;
    EXPECT_NE(errors.find(", 3.10 s, 31 frames at 10 fps, 1280x720)\n", last), std::string::npos) << errors;
    EXPECT_EQ(errors.find("\r"), std::string::npos) << "rewritten in place off a terminal";
}

} // namespace
