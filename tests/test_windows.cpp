// The Windows build (build-win, or $JUBILEE_WINDOWS_BUILD) under Wine on a 1920x1080 Xvfb
// screen: jubilee-capture.exe's stills against the Linux capture's; jubilee.exe's `w` window
// shows the show and ends with exit 0 on Escape, Alt+F4 and a close request; full screen covers
// the screen without a mode change; without a sound device it runs silent after its report; a
// missing data folder and a GL 1.1 driver each give one warning box, and dismissing it ends
// the program with exit 1; unpacked under a folder named in Cyrillic and CJK letters it starts and
// draws; --help, --version and a usage error reach a redirected stream and the console it was
// started from. The Wine prefix is kept in
// ~/.cache/jubilee/wine-prefix ($JUBILEE_CACHE); every wait polls a condition with a deadline.
#include <algorithm>
#include <cctype>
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
        // Wine reads Linux file names in the locale's character set: UTF-8, as a folder name in
        // any script needs. Its ANSI code page stays 1252 (the locale's language is none).
        setenv("LC_ALL", "C.UTF-8", 1);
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

// A still of the screen's own size, where a window could not be made that large (Wine keeps
// room for a taskbar: 1920x1065), and one four times the screen: both drawn off screen, as the
// Linux capture draws them.
TEST(WindowsBuild, CapturesStillsOfTheScreensSizeAndLargerAsLinuxDoes)
{
    const std::string folder = makeTempFolder();
    for (const std::string size : {"1920x1080", "3840x2160"}) {
        const std::vector<std::string> args = {"--size", size, "--frames", "93", "--jobs", "1", "--out"};
        std::vector<std::string> linuxArgs = args, windowsArgs = args;
        linuxArgs.push_back(folder + "/linux" + size);
        windowsArgs.push_back(folder + "/windows" + size);
        windowsArgs.insert(windowsArgs.begin(), windowsBuild() + "/jubilee-capture.exe");
        DemoProcess linuxRun(folder, linuxArgs, {}, "jubilee-capture");
        ASSERT_EQ(linuxRun.waitForExit(1800000), 0) << linuxRun.errors();
        DemoProcess windowsRun(folder, windowsArgs, {}, WINE);
        ASSERT_EQ(windowsRun.waitForExit(1800000), 0) << size << ": " << windowsRun.errors();
        const Frame a(folder + "/linux" + size + "/093.000.png"), b(folder + "/windows" + size + "/093.000.png");
        ASSERT_TRUE(a.loaded() && b.loaded()) << size;
        ASSERT_EQ(std::to_string(b.width()) + "x" + std::to_string(b.height()), size);
        const Difference d = differenceOf(a, b);
        std::printf("%s: mean difference %.4f, largest %d\n", size.c_str(), d.mean, d.largest);
        EXPECT_EQ(d.largest, 0) << size;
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

// Lit pixels of a 1920x1080 screen the show covers, and the most a 1280x720 window with its
// frame lights.
constexpr int FULL_SCREEN_LIT = 1500000, WINDOW_LIT = 1100000;

// With no argument the window covers the 1920x1080 screen, and the screen's mode is the same
// before, during and after; f, F11 and Alt+Enter go to a window and back.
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
    // Each key toggles between the screen and a 1280x720 window: the show's dark blue then
    // covers all of the screen or at most the window and its frame.
    const std::string screen = folder + "/screen.png";
    for (const char* key : {"f", "F11", "alt+Return", "f"}) {
        const bool toWindow = litPixels(screen) > FULL_SCREEN_LIT;
        demo.pressKey(key);
        EXPECT_TRUE(waitFor([&] {
            const int lit = litPixels(screen);
            return toWindow ? lit > 100000 && lit < WINDOW_LIT : lit > FULL_SCREEN_LIT;
        }, 120000, 500)) << key << (toWindow ? ": no window" : ": not full screen") << ", " << litPixels(screen);
        EXPECT_EQ(shellOutput("xrandr --current 2>&1"), before) << key;
    }
    demo.pressKey("Escape");
    EXPECT_EQ(demo.waitForExit(120000), 0) << demo.errors();
    EXPECT_EQ(shellOutput("xrandr --current 2>&1"), before);
}

// No sound device (SDL left to pick Windows' own audio, Wine's sound drivers switched off): one
// report, and once it is dismissed the show goes on silent.
TEST(WindowsBuild, NoSoundDeviceRunsSilent)
{
    const std::string folder = makeTempFolder();
    DemoProcess demo(folder, {windowsBuild() + "/jubilee.exe", "w"},
                     {"SDL_AUDIODRIVER=", "WINEDLLOVERRIDES=mscoree,mshtml=,winealsa.drv,winepulse.drv,wineoss.drv="}, WINE);
    // One report, as on Linux: the output does not open; the track itself is fine.
    ASSERT_TRUE(demo.dismissBox("Audio error")) << demo.errors();
    ASSERT_TRUE(demo.waitForWindow()) << demo.errors();
    ASSERT_TRUE(demo.waitForCaption("Demo - fps")) << demo.errors();
    demo.pressKey("Escape");
    EXPECT_EQ(demo.waitForExit(120000), 0) << demo.errors();
    EXPECT_NE(demo.errors().find("Audio error: Unable to initialize sound! (2)"), std::string::npos) << demo.errors();
    EXPECT_EQ(demo.errors().find("Can't load music"), std::string::npos) << demo.errors();
}

// The release zip's contents (the programs and data\) unpacked under a folder whose name has
// letters outside the ANSI code page (Cyrillic and CJK; Wine's is 1252 here): jubilee.exe finds
// its data and draws, started from its own folder as Explorer starts it, and from elsewhere.
TEST(WindowsBuild, StartsAndDrawsUnderAFolderNamedInAnyScript)
{
    const std::string grabs = makeTempFolder(); // the screen grabs, under a plain name
    const std::string top = makeTempFolder() + "/\xD0\xB4\xD0\xB5\xD0\xBC\xD0\xBE \xE6\x97\xA5\xE6\x9C\xAC"; // "демо 日本"
    const std::string unpacked = top + "/jubilee-windows-x64";
    ASSERT_EQ(std::system(("mkdir -p '" + unpacked + "' && cp '" + windowsBuild() + "/jubilee.exe' '" + windowsBuild() +
                           "/jubilee-capture.exe' '" + unpacked + "/' && cp -r '" + windowsBuild() + "/data' '" +
                           unpacked + "/'").c_str()),
              0);
    for (const std::string& startedIn : {unpacked, top}) {
        SCOPED_TRACE(startedIn == top ? "started from the folder above" : "started in its own folder");
        DemoProcess demo(startedIn, {unpacked + "/jubilee.exe", "w"}, {}, WINE);
        ASSERT_TRUE(demo.waitForWindow()) << demo.errors();
        ASSERT_TRUE(demo.waitForCaption("Demo - fps")) << demo.errors();
        EXPECT_TRUE(waitFor([&] { return litPixels(grabs + "/screen.png") > 100000; }, 120000, 500));
        demo.pressKey("Escape");
        EXPECT_EQ(demo.waitForExit(120000), 0) << demo.errors();
        EXPECT_EQ(demo.errors().find("Error"), std::string::npos) << demo.errors();
    }
}

// What the program writes in a terminal: a pseudo-terminal (script(1)) around `command`, its
// output with the terminal's control sequences and all blanks taken out (Wine's console draws
// a blank by moving the cursor).
std::string terminalText(const std::string& folder, const std::string& command)
{
    const std::string log = folder + "/terminal.log";
    // The command's own exit code is the test's business, not this one's.
    const std::string run = "cd '" + folder + "' && script -qec \"" + command + "\" '" + log + "' >/dev/null 2>&1";
    (void)!std::system(run.c_str());
    return shellOutput("sed -e 's/\\x1b\\[[0-9;?]*[A-Za-z]//g' -e 's/^Script .*//' '" + log + "' | tr -d ' \\r\\n\\t'");
}

// `text` without blanks, as terminalText gives it.
std::string withoutBlanks(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
               text.end());
    return text;
}

struct Answer {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    bool onStdout; // else on standard error
    const char* text;
};

void PrintTo(const Answer& answer, std::ostream* out)
{
    *out << answer.name;
}

class ConsoleAnswer : public ::testing::TestWithParam<Answer> {};

// jubilee.exe is a GUI program (Windows gives it no console), so it attaches to the console it
// was started from for --help, --version and a usage error: the exe is built so, its answer
// reaches a redirected stream as before, and typed in cmd.exe in a terminal (Wine's console)
// it is shown there.
TEST_P(ConsoleAnswer, ReachesTheConsoleAndRedirectedStreams)
{
    const Answer& answer = GetParam();
    const std::string exe = windowsBuild() + "/jubilee.exe";
    const std::string headers = shellOutput("x86_64-w64-mingw32-objdump -p '" + exe + "'");
    EXPECT_NE(headers.find("(Windows GUI)"), std::string::npos);
    EXPECT_NE(headers.find("AttachConsole"), std::string::npos);

    const std::string folder = makeTempFolder();
    std::vector<std::string> args = {exe};
    args.insert(args.end(), answer.args.begin(), answer.args.end());
    DemoProcess redirected(folder, args, {}, WINE);
    EXPECT_EQ(redirected.waitForExit(120000), answer.exitCode);
    const std::string stream = readFile(folder + (answer.onStdout ? "/stdout.txt" : "/stderr.txt"));
    EXPECT_NE(stream.find(answer.text), std::string::npos) << stream;

    ASSERT_EQ(std::system(("cp '" + exe + "' '" + folder + "/'").c_str()), 0);
    std::string typed = "wine cmd /c jubilee.exe";
    for (const std::string& a : answer.args)
        typed += " " + a;
    EXPECT_NE(terminalText(folder, typed).find(withoutBlanks(answer.text)), std::string::npos)
        << readFile(folder + "/terminal.log");
}

INSTANTIATE_TEST_SUITE_P(Windows, ConsoleAnswer,
    ::testing::Values(Answer{"Help", {"--help"}, 0, true, "usage: jubilee [w] [--from T]"},
                      Answer{"Version", {"--version"}, 0, true, "jubilee " JUBILEE_VERSION},
                      Answer{"UsageError", {"--from", "x"}, 2, false,
                             "jubilee: --from takes a time in seconds"}),
    [](const ::testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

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
