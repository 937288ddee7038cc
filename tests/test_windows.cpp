// The Windows build (build-win, or $JUBILEE_WINDOWS_BUILD) under Wine on a 1920x1080 Xvfb
// screen: jubilee-capture.exe's stills against the Linux capture's; jubilee.exe's `w` window
// shows the show and ends with exit 0 on Escape, Alt+F4 and a close request; full screen covers
// the screen without a mode change; without a sound device it runs silent after its report; a
// missing data folder and a GL 1.1 driver each give one warning box, and dismissing it ends
// the program with exit 1. The Wine prefix is kept in
// ~/.cache/jubilee/wine-prefix ($JUBILEE_CACHE); every wait polls a condition with a deadline.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "test_support.h"
#include "window_test_support.h"

namespace {

const char* const WINE = "/usr/bin/wine";

std::string windowsBuild()
{
    const char* build = std::getenv("JUBILEE_WINDOWS_BUILD");
    return build ? build : std::string(JUBILEE_SOURCE_DIR) + "/build-win";
}

// One Wine prefix for the whole run: made (or brought up to date) first, and its server waited
// for at the end, inside the same X server, so that Wine never loses its display mid-way.
class WineEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        const char* cache = std::getenv("JUBILEE_CACHE");
        const std::string root = cache ? cache : std::string(std::getenv("HOME")) + "/.cache/jubilee";
        setenv("WINEPREFIX", (root + "/wine-prefix").c_str(), 1);
        setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
        setenv("WINEDEBUG", "-all", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(std::system(("mkdir -p '" + root + "' && wineboot -i >/dev/null 2>&1").c_str()), 0);
    }
    void TearDown() override { (void)!std::system("wineserver -w"); }
};
const auto* const wine = ::testing::AddGlobalTestEnvironment(new WineEnvironment);

// How far two saved frames differ: the mean over all channels of all pixels, and the largest.
struct Difference {
    double mean = 0;
    int largest = 0;
};

Difference differenceOf(const Frame& a, const Frame& b)
{
    Difference d;
    long long sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const irr::video::SColor p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int channel : {int(p.getRed()) - int(q.getRed()), int(p.getGreen()) - int(q.getGreen()),
                                      int(p.getBlue()) - int(q.getBlue())}) {
                sum += std::abs(channel);
                d.largest = std::max(d.largest, std::abs(channel));
            }
        }
    }
    d.mean = static_cast<double>(sum) / (3.0 * a.width() * a.height());
    return d;
}

// A title page, the logo, and three scenes (Wendrix at 125 s with its stencil shadow), drawn
// by both programs from the same data, each still alone at its own time.
TEST(WindowsBuild, StillsMatchTheLinuxCapture)
{
    const std::string times = "12.3,20,40,93,125";
    const std::vector<std::string> names = {"012.300.png", "020.000.png", "040.000.png", "093.000.png", "125.000.png"};
    const std::string folder = makeTempFolder();
    const std::vector<std::string> args = {"--frames", times, "--jobs", "1", "--out"};
    auto with = [&](std::vector<std::string> a, const std::string& out) { a.push_back(out); return a; };
    DemoProcess linuxRun(folder, with(args, folder + "/linux"), {}, "jubilee-capture");
    ASSERT_EQ(linuxRun.waitForExit(1800000), 0) << linuxRun.errors();
    std::vector<std::string> windowsArgs = with(args, folder + "/windows");
    windowsArgs.insert(windowsArgs.begin(), windowsBuild() + "/jubilee-capture.exe");
    DemoProcess windowsRun(folder, windowsArgs, {}, WINE);
    ASSERT_EQ(windowsRun.waitForExit(1800000), 0) << windowsRun.errors();

    for (const std::string& name : names) {
        const Frame a(folder + "/linux/" + name), b(folder + "/windows/" + name);
        ASSERT_TRUE(a.loaded() && b.loaded()) << name;
        ASSERT_EQ(a.width(), b.width());
        ASSERT_EQ(a.height(), b.height());
        const Difference d = differenceOf(a, b);
        std::printf("%s: mean difference %.4f, largest %d\n", name.c_str(), d.mean, d.largest);
        // Both draw through the same Mesa rasteriser; only the window system path differs.
        EXPECT_EQ(d.largest, 0) << name;
    }
}

// Counts the screen's pixels that are not black, from a grab of the whole 1920x1080 screen.
int litPixels(const std::string& png)
{
    const std::string grab = "ffmpeg -loglevel error -y -f x11grab -video_size 1920x1080 -i \"$DISPLAY\" "
                             "-frames:v 1 '" + png + "'";
    if (std::system(grab.c_str()) != 0)
        return 0;
    const Frame frame(png);
    return frame.loaded() ? frame.pixelsDifferingFrom(irr::video::SColor(255, 0, 0, 0), 8) : 0;
}

struct Ending {
    const char* name;
    void (*end)(DemoProcess&);
};

class WindowEnding : public ::testing::TestWithParam<Ending> {};

// The `w` window opens at 1280x720, draws the show (its caption counts frames, and the screen
// lights up), and each way of ending it exits with 0.
TEST_P(WindowEnding, EndsWithZero)
{
    const std::string folder = makeTempFolder();
    DemoProcess demo(folder, {windowsBuild() + "/jubilee.exe", "w"}, {}, WINE);
    ASSERT_TRUE(demo.waitForWindow()) << demo.errors();
    ASSERT_TRUE(demo.waitForCaption("Demo - fps")) << demo.errors();
    EXPECT_TRUE(waitFor([&] { return litPixels(folder + "/screen.png") > 100000; }, 120000, 500));
    GetParam().end(demo);
    EXPECT_EQ(demo.waitForExit(120000), 0) << demo.errors();
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowEnding,
    ::testing::Values(Ending{"Escape", [](DemoProcess& d) { d.pressKey("Escape"); }},
                      Ending{"AltF4", [](DemoProcess& d) { d.pressKey("alt+F4"); }},
                      Ending{"CloseRequest", [](DemoProcess& d) { d.requestClose(); }}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// With no argument the window covers the 1920x1080 screen, and the screen's mode is the same
// before, during and after.
TEST(WindowsBuild, FullScreenCoversTheScreenWithoutAModeChange)
{
    const std::string before = shellOutput("xrandr --current 2>&1");
    const std::string folder = makeTempFolder();
    DemoProcess demo(folder, {windowsBuild() + "/jubilee.exe"}, {}, WINE);
    ASSERT_TRUE(demo.waitForWindow(120000, "1920x1080")) << demo.errors();
    ASSERT_TRUE(demo.waitForCaption("Demo - fps")) << demo.errors();
    EXPECT_EQ(shellOutput("xrandr --current 2>&1"), before);
    // The show lights up much of the screen: the popup covers it all, at (0, 0).
    EXPECT_TRUE(waitFor([&] { return litPixels(folder + "/screen.png") > 400000; }, 120000, 500));
    demo.pressKey("Escape");
    EXPECT_EQ(demo.waitForExit(120000), 0) << demo.errors();
    EXPECT_EQ(shellOutput("xrandr --current 2>&1"), before);
}

// No sound device (SDL left to pick Windows' own audio, Wine's sound drivers switched off): the
// report, and once it is dismissed the show goes on silent.
TEST(WindowsBuild, NoSoundDeviceRunsSilent)
{
    const std::string folder = makeTempFolder();
    DemoProcess demo(folder, {windowsBuild() + "/jubilee.exe", "w"},
                     {"SDL_AUDIODRIVER=", "WINEDLLOVERRIDES=mscoree,mshtml=,winealsa.drv,winepulse.drv,wineoss.drv="}, WINE);
    // Two reports, as on Linux: the output does not open, and so the music cannot load.
    ASSERT_TRUE(demo.dismissBox("Audio error")) << demo.errors();
    ASSERT_TRUE(demo.dismissBox("Audio error")) << demo.errors();
    ASSERT_TRUE(demo.waitForWindow()) << demo.errors();
    ASSERT_TRUE(demo.waitForCaption("Demo - fps")) << demo.errors();
    demo.pressKey("Escape");
    EXPECT_EQ(demo.waitForExit(120000), 0) << demo.errors();
}

struct Refusal {
    const char* name;
    const char* boxCaption;
    bool withData;             // started beside the build's data/, or alone
    std::vector<std::string> env;
};

class WarningBox : public ::testing::TestWithParam<Refusal> {};

// What the program cannot run without: one warning box, and exit code 1 once it is dismissed.
TEST_P(WarningBox, DismissedEndsWithOne)
{
    const Refusal& refusal = GetParam();
    const std::string folder = makeTempFolder();
    std::string exe = windowsBuild() + "/jubilee.exe";
    if (!refusal.withData) {
        ASSERT_EQ(std::system(("cp '" + exe + "' '" + folder + "/'").c_str()), 0);
        exe = folder + "/jubilee.exe";
    }
    DemoProcess demo(folder, {exe, "w"}, refusal.env, WINE);
    ASSERT_TRUE(demo.dismissBox(refusal.boxCaption)) << demo.errors();
    EXPECT_EQ(demo.waitForExit(120000), 1) << demo.errors();
}

INSTANTIATE_TEST_SUITE_P(Windows, WarningBox,
    ::testing::Values(Refusal{"NoDataFolder", "Error/data", false, {}},
                      // Mesa told to offer OpenGL 1.1 without shaders, as a bare driver does.
                      Refusal{"OpenGL11", "Error/OpenGL", true,
                              {"MESA_GL_VERSION_OVERRIDE=1.1",
                               "MESA_EXTENSION_OVERRIDE=-GL_ARB_shading_language_100 -GL_ARB_shader_objects "
                               "-GL_ARB_vertex_shader -GL_ARB_fragment_shader -GL_ARB_vertex_program "
                               "-GL_ARB_fragment_program"}}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

} // namespace
