// The real `jubilee` in a real window (run under xvfb-run): cleared to the demo's colour,
// ended by Escape with exit code 0, one report for a missing track, exit code 1 without a display.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <irrlicht.h>

#include "test_support.h"
#include "window_test_support.h"

namespace {

int countOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}

TEST(DemoWindow, ShowsTheClearColourAndEndsOnEscapeWithExitCodeZero)
{
    const std::string folder = makeDemoFolder(true);
    DemoProcess demo(folder, {"w"}, {"SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(demo.waitForWindow());
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    const irr::video::SColor centre = screenPixel(folder + "/screen.png", 640, 360);
    EXPECT_EQ(centre.color & 0xffffff, 0x223355u) << std::hex << centre.color;

    demo.pressKey("Escape");
    EXPECT_EQ(demo.waitForExit(10000), 0);
    EXPECT_EQ(countOf(demo.errors(), "Audio error"), 0) << demo.errors();
}

TEST(DemoWindow, AMissingTrackIsReportedOnceInABoxAndTheDemoRunsOn)
{
    const std::string folder = makeDemoFolder(false);
    DemoProcess demo(folder, {"W"}, {"SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(demo.dismissBox("Audio error")) << demo.errors();
    ASSERT_TRUE(demo.waitForWindow());
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_TRUE(demo.isRunning());
    demo.pressKey("Escape");
    EXPECT_EQ(demo.waitForExit(10000), 0);
    EXPECT_EQ(countOf(demo.errors(), "Audio error: Can't load music"), 1) << demo.errors();
    EXPECT_EQ(countOf(demo.errors(), "Audio error"), 1) << demo.errors();
}

TEST(DemoWindow, WithoutADisplayTheWindowErrorIsReportedAndTheExitCodeIsOne)
{
    const std::string folder = makeDemoFolder(true);
    DemoProcess demo(folder, {"w"}, {"SDL_AUDIODRIVER=dummy", "DISPLAY="});
    EXPECT_EQ(demo.waitForExit(20000), 1);
    EXPECT_EQ(countOf(demo.errors(), "Error: Error while initializing window"), 1) << demo.errors();
}

} // namespace
