// jubilee-capture --bench, --bench-out and --plot on a short run at 640x360: the start-up
// breakdown accounts for the start-up time and the rows loaded later are listed apart, every
// drawn frame and the empty frames have their line (read back with the program's own reader)
// and the frames their place in the plot, and the table sets each row beside a 1280x720 run's.
#include <cstdio>
#include <sstream>
#include <string>

#include "capture/bench.h"
#include "test_support.h"
#include "window_test_support.h"

namespace {

TEST(Bench, StartUpStepsAddUpToStartUpAndEveryFrameIsWrittenAndPlotted)
{
    const std::string folder = makeDemoFolder(false);
    DemoProcess capture(folder, {"--bench", "--fps", "10", "--until", "0.3", "--size", "640x360", "--bench-out",
                                 folder + "/frames.csv", "--plot", folder + "/plot.svg"}, {}, "jubilee-capture");
    ASSERT_EQ(capture.waitForExit(1800000), 0) << capture.errors();

    std::istringstream table(readFile(folder + "/stdout.txt"));
    double startup = -1, steps = 0;
    int stepCount = 0;
    bool inSteps = false;
    for (std::string line; std::getline(table, line);) {
        double ms = 0;
        if (std::sscanf(line.c_str(), "start-up: %lf ms", &ms) == 1) {
            startup = ms;
            inSteps = true;
        } else if (inSteps && line.rfind("  ", 0) == 0 && std::sscanf(line.c_str() + line.rfind("  ") , "%lf ms", &ms) == 1) {
            steps += ms;
            ++stepCount;
        } else {
            inSteps = false;
        }
    }
    ASSERT_GT(startup, 0) << readFile(folder + "/stdout.txt");
    // Program load, device, music, text objects, init and prewarm of the two rows shown at the
    // start (the opening texts and the puffs), the finishing pass, the rest.
    EXPECT_GE(stepCount, 4 + 2 * 2);
    EXPECT_NEAR(steps, startup, startup * 0.1);
    // The logo, the next row, loads once the first frame is shown, and is listed apart.
    const std::string text = readFile(folder + "/stdout.txt");
    const size_t loads = text.find("rows loaded as the show came to them");
    ASSERT_NE(loads, std::string::npos) << text;
    EXPECT_NE(text.find("  fx_logopts       at   0.000 s", loads), std::string::npos) << text;
    EXPECT_EQ(text.find("init fx_logopts"), std::string::npos) << text;

    std::vector<FrameFigures> frames;
    std::vector<double> empty;
    std::string error;
    ASSERT_TRUE(readBenchCsv(folder + "/frames.csv", frames, empty, error)) << error;
    std::vector<int> times;
    for (const FrameFigures& frame : frames) {
        times.push_back(frame.timeMs);
        EXPECT_TRUE(frame.drawn[0] && frame.ownMs[0] > 0 && frame.frameMs > 0) << frame.timeMs;
    }
    EXPECT_EQ(times, (std::vector<int>{0, 100, 200, 300}));
    EXPECT_FALSE(empty.empty());

    // The 1280x720 run's median of the first row, and how many times slower this one is.
    const std::string printed = readFile(folder + "/stdout.txt");
    const size_t row = printed.find("\nfx_starttexts ");
    ASSERT_NE(printed.find("720p ms"), std::string::npos) << printed;
    ASSERT_NE(row, std::string::npos) << printed;
    double median = 0, p95 = 0, reference = 0, ratio = 0;
    int count = 0;
    ASSERT_EQ(std::sscanf(printed.c_str() + row, " fx_starttexts %d %lf %lf %lf %lfx", &count, &median, &p95,
                          &reference, &ratio), 5) << printed;
    EXPECT_GT(reference, 0);
    EXPECT_GT(ratio, 0);

    const std::string plot = readFile(folder + "/plot.svg");
    EXPECT_EQ(plot.rfind("<svg", 0), 0u);
    EXPECT_NE(plot.find(">starttexts</text>"), std::string::npos);
    EXPECT_NE(plot.find("</svg>"), std::string::npos);
}

} // namespace
