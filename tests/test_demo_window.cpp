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
    // Past the first hand-over's flare: most of the window is the frame's clear colour.
    std::this_thread::sleep_for(std::chrono::milliseconds(5000));
    ASSERT_TRUE(grabScreen(folder + "/screen.png"));
    const Frame screen(folder + "/screen.png");
    ASSERT_TRUE(screen.loaded());
    EXPECT_LT(screen.pixelsDifferingFrom(irr::video::SColor(0xff223355), 2), 1280 * 720 / 2);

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
