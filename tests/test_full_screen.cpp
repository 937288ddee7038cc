// Full screen on a 1920x1080 X screen (run under xvfb-run at that size), once with no window
// manager and once under openbox: the demo's window covers the whole screen, the screen's mode
// is the same before, during and after, and Escape ends the demo with exit code 0. And a
// resized `jubilee w` window: the picture rescales between black bars.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "test_support.h"
#include "window_test_support.h"

namespace {

std::string shell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, pipe))
            out += buf;
        pclose(pipe);
    }
    return out;
}

// The screen's modes as xrandr reports them, the current one marked.
std::string screenModes()
{
    return shell("xrandr --current 2>&1");
}

// The demo's visible window (by its WM_CLASS), or "".
std::string demoWindow()
{
    std::string id = shell("xdotool search --onlyvisible --classname '^jubilee$' 2>/dev/null | head -n 1");
    while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
        id.pop_back();
    return id;
}

// "x,y widthxheight" of a window on the screen, from xwininfo.
std::string placeOf(const std::string& window)
{
    const std::string info = shell("xwininfo -id " + window + " 2>/dev/null");
    const auto field = [&](const std::string& name) {
        const size_t at = info.find(name);
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
    };
    return std::to_string(field("Absolute upper-left X:")) + "," + std::to_string(field("Absolute upper-left Y:"))
        + " " + std::to_string(field("Width:")) + "x" + std::to_string(field("Height:"));
}

// openbox on the test's display, running until destroyed.
class WindowManager {
public:
    WindowManager()
    {
        pid = fork();
        if (pid == 0) {
            (void)!freopen("/dev/null", "w", stderr);
            (void)!freopen("/dev/null", "w", stdout);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~WindowManager()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        // openbox leaves its announcement on the root window: a later test would take it as running.
        (void)!std::system("xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null");
    }
    // True once a manager announces itself on the root window (EWMH).
    static bool running()
    {
        return shell("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos;
    }

private:
    pid_t pid = -1;
};

class FullScreen : public ::testing::TestWithParam<bool> {};

TEST_P(FullScreen, CoversTheScreenWithoutAModeChangeAndEndsOnEscape)
{
    const bool withManager = GetParam();
    const std::string before = screenModes();
    ASSERT_NE(before.find("current 1920 x 1080"), std::string::npos) << before;
    std::unique_ptr<WindowManager> manager;
    if (withManager) {
        manager = std::make_unique<WindowManager>();
        ASSERT_TRUE(waitFor(WindowManager::running, 60000)) << "openbox did not start";
    } else {
        ASSERT_FALSE(WindowManager::running());
    }

    const std::string folder = makeDemoFolder(true);
    DemoProcess demo(folder, {}, {"SDL_AUDIODRIVER=dummy"});
    std::string window;
    ASSERT_TRUE(waitFor([&] { return !(window = demoWindow()).empty() && placeOf(window) == "0,0 1920x1080"; }, 120000))
        << "window " << window << " at " << (window.empty() ? "" : placeOf(window)) << "\n" << demo.errors();
    if (withManager) {
        EXPECT_NE(shell("xprop -id " + window + " _NET_WM_STATE").find("_NET_WM_STATE_FULLSCREEN"), std::string::npos);
    }
    // The caption shows the frame rate from the 100th frame on: the demo is drawing.
    ASSERT_TRUE(waitFor([&] { return shell("xprop -id " + window + " WM_NAME").find("fps") != std::string::npos; }, 600000));
    EXPECT_EQ(placeOf(window), "0,0 1920x1080");
    EXPECT_EQ(screenModes(), before);
    EXPECT_EQ(demo.errors().find("VidMode"), std::string::npos) << demo.errors();

    // The window's name, class and icon, as the window manager recorded them.
    EXPECT_EQ(shell("xprop -id " + window + " WM_NAME").find("WM_NAME(STRING) = \"Demo"), 0u);
    EXPECT_NE(shell("xprop -id " + window + " _NET_WM_ICON").find("Icon (64 x 64)"), std::string::npos);
    if (withManager) {
        EXPECT_NE(shell("xprop -id " + window + " _OB_APP_CLASS").find("\"Jubilee\""), std::string::npos)
            << shell("xprop -id " + window + " _OB_APP_CLASS");
    }

    // Each of the three keys toggles between full screen and a 1280x720 window, the mode unchanged.
    const auto size = [&] { const std::string place = placeOf(window); return place.substr(place.find(' ') + 1); };
    for (const char* key : {"f", "F11", "alt+Return", "f"}) {
        const bool toWindow = size() == "1920x1080";
        (void)!std::system(("xdotool windowfocus --sync " + window + " key " + key).c_str());
        EXPECT_TRUE(waitFor([&] { return toWindow ? size() == "1280x720" : placeOf(window) == "0,0 1920x1080"; }, 60000))
            << key << ": " << placeOf(window);
        if (withManager) {
            EXPECT_EQ(shell("xprop -id " + window + " _NET_WM_STATE").find("_NET_WM_STATE_FULLSCREEN") == std::string::npos,
                      toWindow) << key;
        }
        EXPECT_EQ(screenModes(), before) << key;
    }
    EXPECT_EQ(placeOf(window), "0,0 1920x1080");

    (void)!std::system(("xdotool windowfocus --sync " + window + " key Escape").c_str());
    EXPECT_EQ(demo.waitForExit(60000), 0) << demo.errors();
    EXPECT_EQ(screenModes(), before);
}

// Under a window manager on a 1920x1080 screen, where no window can be as large as the screen
// (a manager keeps room for its frame), a capture draws stills of the screen's size and larger.
TEST(CaptureUnderAWindowManager, DrawsStillsOfTheScreensSizeAndFourTimesIt)
{
    WindowManager manager;
    ASSERT_TRUE(waitFor(WindowManager::running, 60000)) << "openbox did not start";
    for (const std::string size : {"1920x1080", "3840x2160"}) {
        const std::string folder = makeDemoFolder(false);
        DemoProcess capture(folder, {"--size", size, "--frames", "93", "--out", folder + "/frames", "--jobs", "1"}, {},
                            "jubilee-capture");
        ASSERT_EQ(capture.waitForExit(1800000), 0) << size << ": " << capture.errors();
        const Frame still(folder + "/frames/093.000.png");
        ASSERT_TRUE(still.loaded()) << size;
        EXPECT_EQ(std::to_string(still.width()) + "x" + std::to_string(still.height()), size);
        EXPECT_GT(still.addedBrightness(irr::video::SColor(0xff000000)), 100.0) << size << ": the Vop hall is lit";
    }
}

// A screenshot of the whole 1920x1080 screen.
bool grabWholeScreen(const std::string& png)
{
    return std::system(("ffmpeg -loglevel error -y -f x11grab -video_size 1920x1080 -i \"$DISPLAY\" -frames:v 1 "
                        + png).c_str()) == 0;
}

// Whether the first `rows` rows of the screenshot show the picture between black bars `bar`
// pixels wide at the left and right: the bars pure black, most of the inside not.
bool showsBarsBesideThePicture(const Frame& screen, int rows, int bar)
{
    int lit = 0, inside = 0;
    for (int y = 0; y < rows; y += 5) {
        for (int x = 0; x < screen.width(); x += 3) {
            const bool isLit = (screen.pixel(x, y).color & 0xFFFFFF) != 0;
            if (x < bar || x >= screen.width() - bar) {
                if (isLit)
                    return false;
            } else {
                lit += isLit;
                ++inside;
            }
        }
    }
    return lit > inside / 2;
}

TEST(ResizedWindow, ShowsTheCompositionBetweenBlackBars)
{
    const std::string folder = makeDemoFolder(true);
    DemoProcess demo(folder, {"w"}, {"SDL_AUDIODRIVER=dummy"});
    std::string window;
    ASSERT_TRUE(waitFor([&] { return !(window = demoWindow()).empty(); }, 120000)) << demo.errors();
    EXPECT_EQ(placeOf(window).substr(placeOf(window).find(' ')), " 1280x720");
    // 1920x1000 is wider than 16:9: the layout area is 1778x1000, with 71-pixel bars beside it.
    ASSERT_EQ(std::system(("xdotool windowsize " + window + " 1920 1000").c_str()), 0);
    const std::string png = folder + "/screen.png";
    ASSERT_TRUE(waitFor([&] {
        return grabWholeScreen(png) && showsBarsBesideThePicture(Frame(png), 1000, 70);
    }, 300000)) << placeOf(window);

    (void)!std::system(("xdotool windowfocus --sync " + window + " key Escape").c_str());
    EXPECT_EQ(demo.waitForExit(60000), 0) << demo.errors();
}

INSTANTIATE_TEST_SUITE_P(Desktops, FullScreen, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "UnderOpenbox" : "WithoutWindowManager"; });

} // namespace
