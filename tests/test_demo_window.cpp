// The real `jubilee` in a real window (run under xvfb-run): cleared to the demo's colour,
// ended with exit code 0 by Escape, SIGINT, SIGTERM, a close request or a destroyed window;
// one report for a missing track, one box without a sound card (two when the track is missing
// too), exit code 1 without a display. Every wait has a generous
// deadline and ends as soon as what it waits for is there.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <irrlicht.h>

#include "core/demo.h"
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
    // Once past the first hand-over's flare, most of the window is the frame's clear colour.
    EXPECT_TRUE(waitForScreen(folder + "/screen.png", [](const Frame& screen) {
        return screen.pixelsDifferingFrom(irr::video::SColor(CLEAR_COLOUR), 2) < 1280 * 720 / 2;
    })) << "the screen never settled on the clear colour";

    demo.pressKey("Escape");
    EXPECT_EQ(demo.waitForExit(60000), 0);
    EXPECT_EQ(countOf(demo.errors(), "Audio error"), 0) << demo.errors();
}

TEST(DemoWindow, AMissingTrackIsReportedOnceInABoxAndTheDemoRunsOn)
{
    const std::string folder = makeDemoFolder(false);
    DemoProcess demo(folder, {"W"}, {"SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(demo.dismissBox("Audio error")) << demo.errors();
    ASSERT_TRUE(demo.waitForWindow());
    EXPECT_TRUE(demo.waitForCaption("Demo - fps: ")) << "100 frames drawn after the box";
    demo.pressKey("Escape");
    EXPECT_EQ(demo.waitForExit(60000), 0);
    EXPECT_EQ(countOf(demo.errors(), "Audio error: Can't load music"), 1) << demo.errors();
    EXPECT_EQ(countOf(demo.errors(), "Audio error"), 1) << demo.errors();
}

// No sound card (SDL's disk driver with an output file it cannot make, which fails to open as a
// missing card does, on any machine): one box for the output; a second, "Can't load music",
// only when the track is missing as well. The show runs silent after them.
TEST(DemoWindow, NoSoundCardGivesOneBoxAndASecondOnlyForAMissingTrack)
{
    for (const bool withMusic : {true, false}) {
        SCOPED_TRACE(withMusic ? "a good track" : "no track");
        const std::string folder = makeDemoFolder(withMusic);
        DemoProcess demo(folder, {"w"}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/nonexistent/played.raw"});
        ASSERT_TRUE(demo.dismissBox("Audio error")) << demo.errors();
        if (!withMusic) {
            ASSERT_TRUE(demo.dismissBox("Audio error")) << demo.errors();
        }
        ASSERT_TRUE(demo.waitForWindow());
        EXPECT_TRUE(demo.waitForCaption("Demo - fps: ")) << "100 frames drawn after the boxes";
        demo.pressKey("Escape");
        EXPECT_EQ(demo.waitForExit(60000), 0);
        EXPECT_EQ(countOf(demo.errors(), "Audio error: Unable to initialize sound! (2)"), 1) << demo.errors();
        EXPECT_EQ(countOf(demo.errors(), "Audio error: Can't load music"), withMusic ? 0 : 1) << demo.errors();
        EXPECT_EQ(countOf(demo.errors(), "Audio error"), withMusic ? 1 : 2) << demo.errors();
    }
}

TEST(DemoWindow, WithoutADisplayTheWindowErrorIsReportedAndTheExitCodeIsOne)
{
    const std::string folder = makeDemoFolder(true);
    DemoProcess demo(folder, {"w"}, {"SDL_AUDIODRIVER=dummy", "DISPLAY="});
    EXPECT_EQ(demo.waitForExit(120000), 1);
    EXPECT_EQ(countOf(demo.errors(), "Error: Error while initializing window"), 1) << demo.errors();
}

// Each way of ending the demo from outside, once the music plays and frames are drawn.
struct Ending {
    const char* name;
    std::function<void(DemoProcess&)> end;
};

class DemoEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(DemoEnding, EndsCleanlyWithExitCodeZero)
{
    const std::string folder = makeDemoFolder(true);
    DemoProcess demo(folder, {"w"}, {"SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(demo.waitForWindow());
    ASSERT_TRUE(demo.waitForCaption("Demo - fps: "));
    GetParam().end(demo);
    EXPECT_EQ(demo.waitForExit(60000), 0) << demo.errors();
}

INSTANTIATE_TEST_SUITE_P(Window, DemoEnding,
    ::testing::Values(Ending{"Sigint", [](DemoProcess& d) { d.signal(SIGINT); }},
                      Ending{"Sigterm", [](DemoProcess& d) { d.signal(SIGTERM); }},
                      Ending{"CloseRequest", [](DemoProcess& d) { EXPECT_TRUE(d.requestClose()); }},
                      Ending{"WindowDestroyed", [](DemoProcess& d) { EXPECT_TRUE(d.destroyWindow()); }}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

TEST(Capture, AnOutputFolderThatCannotBeMadeIsRefusedBeforeStartUp)
{
    const std::string folder = makeDemoFolder(false);
    const std::string blocked = folder + "/file";
    FILE* f = std::fopen(blocked.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // No display: had it started up, the window error would come first.
    DemoProcess capture(folder, {"--frames", "1", "--out", blocked + "/frames"}, {"DISPLAY="}, "jubilee-capture");
    EXPECT_EQ(capture.waitForExit(120000), 1);
    EXPECT_NE(capture.errors().find("cannot make folder " + blocked + "/frames: Not a directory"), std::string::npos)
        << capture.errors();
    EXPECT_EQ(capture.errors().find("initializing window"), std::string::npos) << capture.errors();
}

} // namespace
