// jubilee-capture --bench, --bench-out and --plot on a short run: the start-up breakdown
// accounts for the start-up time, and every drawn frame has its line and its place in the plot.
#include <cstdio>
#include <sstream>
#include <string>

#include "test_support.h"
#include "window_test_support.h"

namespace {

TEST(Bench, StartUpStepsAddUpToStartUpAndEveryFrameIsWrittenAndPlotted)
{
    const std::string folder = makeDemoFolder(false);
    DemoProcess capture(folder, {"--bench", "--fps", "10", "--until", "0.3", "--bench-out", folder + "/frames.csv",
                                 "--plot", folder + "/plot.svg"}, {}, "jubilee-capture");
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
    // Program load, device, music, text objects, init and prewarm of 11 effects, the rest.
    EXPECT_GE(stepCount, 4 + 2 * 11);
    EXPECT_NEAR(steps, startup, startup * 0.1);

    std::istringstream csv(readFile(folder + "/frames.csv"));
    std::string header, line;
    ASSERT_TRUE(std::getline(csv, header));
    EXPECT_EQ(header.rfind("time_s,frame_ms,fixed_ms,fx_starttexts_ms,", 0), 0u) << header;
    std::vector<std::string> times;
    while (std::getline(csv, line))
        times.push_back(line.substr(0, line.find(',')));
    EXPECT_EQ(times, (std::vector<std::string>{"0.000", "0.100", "0.200", "0.300"}));

    const std::string plot = readFile(folder + "/plot.svg");
    EXPECT_EQ(plot.rfind("<svg", 0), 0u);
    EXPECT_NE(plot.find(">starttexts</text>"), std::string::npos);
    EXPECT_NE(plot.find("</svg>"), std::string::npos);
}

} // namespace
