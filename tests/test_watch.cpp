// `jubilee w --watch` in a real window: a shader and a scene's textures rewritten under data/
// while the show stands paused are seen on screen within a deadline, each reload is said on
// standard error, and the demo time does not move; a shader that does not compile leaves the
// show going, and written right again it is back (the files are replaced as a build replaces
// them: written beside, then renamed over the old one).
#include <cstdio>
#include <fstream>
#include <regex>

#include "test_support.h"
#include "window_test_support.h"

namespace {

// Pixels of a colour far from anything the show draws at 40 s.
int magentaPixels(const Frame& f)
{
    int count = 0;
    for (int y = 0; y < f.height(); y += 2)
        for (int x = 0; x < f.width(); x += 2) {
            const irr::video::SColor c = f.pixel(x, y);
            count += c.getRed() > 200 && c.getBlue() > 200 && c.getGreen() < 60;
        }
    return count;
}

int greenPixels(const Frame& f)
{
    int count = 0;
    for (int y = 0; y < f.height(); y += 2)
        for (int x = 0; x < f.width(); x += 2) {
            const irr::video::SColor c = f.pixel(x, y);
            const int r = static_cast<int>(c.getRed()), g = static_cast<int>(c.getGreen());
            count += g > 40 && g > r + 30 && g > static_cast<int>(c.getBlue()) + 30;
        }
    return count;
}

// `text` into `path` as a build writes it: beside it first, then renamed over it.
void replaceFile(const std::string& path, const std::string& text)
{
    std::ofstream(path + ".new", std::ios::binary) << text;
    ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0) << path;
}

// The demo times of the "set up again at T s" lines on standard error.
std::vector<std::string> reloadTimes(const std::string& errors)
{
    std::vector<std::string> times;
    const std::regex line("jubilee: set up again at ([0-9]+\\.[0-9]{3}) s");
    for (auto it = std::sregex_iterator(errors.begin(), errors.end(), line); it != std::sregex_iterator(); ++it)
        times.push_back((*it)[1]);
    return times;
}

} // namespace

TEST(Watch, AShaderAndASceneTextureRewrittenWhilePausedAreSeenAtTheSameDemoTime)
{
    const std::string folder = makeDemoFolder(false);
    const std::string data = folder + "/data";
    DemoProcess demo(folder, {"w", "--watch", "--from", "40"}, {});
    ASSERT_TRUE(demo.waitForWindow());
    ASSERT_TRUE(demo.waitForCaption("Demo - fps"));
    demo.pressKey("space");
    const std::string screen = folder + "/screen.png";
    ASSERT_TRUE(grabScreen(screen));
    {
        const Frame before(screen);
        ASSERT_TRUE(before.loaded());
        EXPECT_LT(magentaPixels(before), 50);
        EXPECT_LT(greenPixels(before), 500);
    }

    // The puffs' fragment shader, every puff magenta.
    std::string shader = readFile(std::string(JUBILEE_BUILD_DIR) + "/data/fx_puffpts.fs");
    const size_t end = shader.rfind('}');
    ASSERT_NE(end, std::string::npos);
    shader.insert(end, "    gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0);\n");
    replaceFile(data + "/fx_puffpts.fs", shader);
    EXPECT_TRUE(waitForScreen(screen, [](const Frame& f) { return magentaPixels(f) > 2000; }))
        << "no magenta puffs: " << demo.errors();

    // The Ostrel scene's brass and enamel, pure green, in the archive the demo mounts.
    const std::string stage = folder + "/zip";
    const std::string make = "mkdir -p " + stage + "/data/oldies/ostrel && cp " + JUBILEE_BUILD_DIR
        + "/data/oldies.zip " + folder + "/new.zip && for t in ostrel_brass ostrel_enamel; do ffmpeg -loglevel error "
          "-f lavfi -i color=c=0x00ff00:s=64x64 -frames:v 1 -pix_fmt rgb24 " + stage + "/data/oldies/ostrel/$t.png "
          "|| exit 1; done && cd " + stage + " && zip -q -0 " + folder
        + "/new.zip data/oldies/ostrel/ostrel_brass.png data/oldies/ostrel/ostrel_enamel.png";
    ASSERT_EQ(std::system(make.c_str()), 0);
    ASSERT_EQ(std::rename((folder + "/new.zip").c_str(), (data + "/oldies.zip").c_str()), 0);
    EXPECT_TRUE(waitForScreen(screen, [](const Frame& f) { return greenPixels(f) > 5000; }))
        << "no green scene: " << demo.errors();

    // A shader that does not compile: the puffs are gone, the show goes on; written right
    // again, they are back.
    replaceFile(data + "/fx_puffpts.fs", "void main() { this is not a shader }\n");
    EXPECT_TRUE(waitForScreen(screen, [](const Frame& f) { return magentaPixels(f) < 50; }));
    EXPECT_TRUE(demo.isRunning());
    replaceFile(data + "/fx_puffpts.fs", shader);
    EXPECT_TRUE(waitForScreen(screen, [](const Frame& f) { return magentaPixels(f) > 2000; }))
        << "the puffs did not come back: " << demo.errors();

    demo.pressKey("Escape");
    EXPECT_EQ(demo.waitForExit(60000), 0);
    const std::string errors = demo.errors();
    EXPECT_NE(errors.find("jubilee: data/fx_puffpts.fs changed\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("jubilee: data/oldies.zip changed\n"), std::string::npos) << errors;
    // Paused, every reload is at the time the show stood at, a little after 40 s.
    const std::vector<std::string> times = reloadTimes(errors);
    ASSERT_EQ(times.size(), 4u) << errors;
    for (const std::string& t : times)
        EXPECT_EQ(t, times[0]);
    EXPECT_GE(std::stod(times[0]), 40.0);
    EXPECT_LT(std::stod(times[0]), 50.0);
}
