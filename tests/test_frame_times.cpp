// The player's pace under xvfb-run: jubilee --frame-times FILE in a real window (a short run near
// the show's end writes one line per frame shown, in order, each naming the rows it drew; a file
// that cannot be written stops the player before the show with a clear line), and the renderer
// question its multisampling hangs on. Deadlines bound a hung program only.
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/software_renderer.h"
#include "test_support.h"
#include "window_test_support.h"

namespace {

std::vector<std::string> split(const std::string& text, char by)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, by);)
        parts.push_back(part);
    if (!text.empty() && text.back() == by)
        parts.emplace_back();
    return parts;
}

TEST(FrameTimes, OneLinePerFrameInOrderEachNamingTheRowsItDrew)
{
    const std::string folder = makeDemoFolder(false);
    // The real track: a missing one would stop the show at a box.
    (void)!symlink((std::string(JUBILEE_BUILD_DIR) + "/data/music.ogg").c_str(), (folder + "/data/music.ogg").c_str());
    const std::string csv = folder + "/frames.csv";
    DemoProcess demo(folder, {"w", "--from", "193.5", "--frame-times", "frames.csv"}, {"SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(demo.waitForExit(600000), 0) << demo.errors();

    std::istringstream in(readFile(csv));
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "time_s,frame_ms,scale,rows");
    double lastTime = 0;
    int frames = 0;
    std::set<std::string> named;
    for (; std::getline(in, line); ++frames) {
        const std::vector<std::string> fields = split(line, ',');
        ASSERT_EQ(fields.size(), 4u) << line;
        const double time = std::stod(fields[0]), ms = std::stod(fields[1]), scale = std::stod(fields[2]);
        EXPECT_TRUE(scale >= 0.5 && scale <= 1.0) << line;
        EXPECT_GE(time, 193.5) << line;
        EXPECT_GT(time, lastTime) << line;
        EXPECT_GT(ms, 0) << line;
        const std::vector<std::string> rows = split(fields[3], ' ');
        named.insert(rows.begin(), rows.end());
        // The closing texts are shown until 195 s, the puffs always.
        EXPECT_EQ(fields[3], time < 195.0 ? "fx_endtexts fx_puffpts" : "fx_puffpts") << line;
        lastTime = time;
    }
    EXPECT_GE(frames, 2);
    EXPECT_GE(lastTime, 195.0); // the show's last frame is in the file
    EXPECT_EQ(named, (std::set<std::string>{"fx_endtexts", "fx_puffpts"}));
}

TEST(FrameTimes, AFileThatCannotBeWrittenStopsThePlayerBeforeTheShow)
{
    const std::string folder = makeDemoFolder(false);
    DemoProcess demo(folder, {"w", "--frame-times", folder + "/no/such/folder/frames.csv"}, {"SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(demo.waitForExit(120000), 2);
    EXPECT_NE(demo.errors().find("jubilee: cannot write " + folder + "/no/such/folder/frames.csv: "),
              std::string::npos)
        << demo.errors();
    DemoProcess bare(folder, {"w", "--frame-times"}, {"SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(bare.waitForExit(120000), 2);
    EXPECT_NE(bare.errors().find("jubilee: --frame-times needs a file name"), std::string::npos) << bare.errors();
}

// Xvfb has no GPU: its GLX is Mesa's llvmpipe. Without a display there is no asking.
TEST(SoftwareRenderer, XvfbDrawsInSoftwareAndNoDisplayIsTakenForHardware)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    EXPECT_TRUE(rendererDrawsInSoftware());
    const std::string display = std::getenv("DISPLAY");
    unsetenv("DISPLAY");
    EXPECT_FALSE(rendererDrawsInSoftware());
    setenv("DISPLAY", display.c_str(), 1);
}

} // namespace
