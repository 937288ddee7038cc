// `jubilee w --watch` in a real window. A shader and a scene's textures rewritten under data/
// while the show stands paused are seen on screen within a deadline, set up again in their own
// effect alone, and the demo time does not move; a shader that does not compile and a texture
// that does not load are reported and leave the last good picture on screen, and written right
// again they are seen. The music rewritten while the show plays is heard from the picture's
// time, which goes on without a jump; a track that does not decode leaves the last good one
// playing. Files are replaced as a build replaces them: written
// beside, then renamed over the old one.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>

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

// What a regular expression's first group catches in every line of `errors` it matches.
std::vector<std::string> caught(const std::string& errors, const char* pattern)
{
    std::vector<std::string> found;
    const std::regex line(pattern);
    for (auto it = std::sregex_iterator(errors.begin(), errors.end(), line); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    return found;
}

// The demo times of the "set up again at T s" lines on standard error.
std::vector<std::string> reloadTimes(const std::string& errors)
{
    return caught(errors, "jubilee: set up again at ([0-9]+\\.[0-9]{3}) s");
}

// Whether `text` is on the demo's standard error within a generous deadline.
bool waitForError(const DemoProcess& demo, const std::string& text)
{
    return waitFor([&] { return demo.errors().find(text) != std::string::npos; }, 120000);
}

// The build's archive with the Ostrel scene's brass and enamel (`pictures`: ffmpeg inputs, or
// text) in place of their own, renamed over data/oldies.zip.
void replaceOstrelTextures(const std::string& folder, const std::string& picture, bool text)
{
    const std::string stage = folder + "/zip";
    const std::string make = "rm -rf " + stage + " && mkdir -p " + stage + "/data/oldies/ostrel && cp " + JUBILEE_BUILD_DIR
        + "/data/oldies.zip " + folder + "/new.zip && for t in ostrel_brass ostrel_enamel; do "
        + (text ? "echo '" + picture + "' > " + stage + "/data/oldies/ostrel/$t.png"
                : "ffmpeg -loglevel error -f lavfi -i " + picture + " -frames:v 1 -pix_fmt rgb24 " + stage
                      + "/data/oldies/ostrel/$t.png")
        + " || exit 1; done && cd " + stage + " && zip -q -0 " + folder
        + "/new.zip data/oldies/ostrel/ostrel_brass.png data/oldies/ostrel/ostrel_enamel.png";
    ASSERT_EQ(std::system(make.c_str()), 0);
    ASSERT_EQ(std::rename((folder + "/new.zip").c_str(), (folder + "/data/oldies.zip").c_str()), 0);
}

} // namespace

TEST(Watch, RewrittenFilesAreSeenInTheirOwnEffectAtTheSameTimeAndBrokenOnesKeepTheLastGoodPicture)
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
    const std::string original = readFile(std::string(JUBILEE_BUILD_DIR) + "/data/fx_puffpts.fs");
    std::string magenta = original;
    const size_t end = magenta.rfind('}');
    ASSERT_NE(end, std::string::npos);
    magenta.insert(end, "    gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0);\n");
    replaceFile(data + "/fx_puffpts.fs", magenta);
    EXPECT_TRUE(waitForScreen(screen, [](const Frame& f) { return magentaPixels(f) > 2000; }))
        << "no magenta puffs: " << demo.errors();

    // The Ostrel scene's brass and enamel, pure green, in the archive the demo mounts.
    replaceOstrelTextures(folder, "color=c=0x00ff00:s=64x64", false);
    EXPECT_TRUE(waitForScreen(screen, [](const Frame& f) { return greenPixels(f) > 5000; }))
        << "no green scene: " << demo.errors();

    // A shader that does not compile and a texture that is no picture: each is reported, and
    // the last good puffs and scene stay on screen.
    replaceFile(data + "/fx_puffpts.fs", "void main() { this is not a shader }\n");
    ASSERT_TRUE(waitForError(demo, "jubilee: fx_puffpts keeps its last good version")) << demo.errors();
    replaceOstrelTextures(folder, "this is not a picture", true);
    ASSERT_TRUE(waitForError(demo, "jubilee: fx_ostrel keeps its last good version")) << demo.errors();
    EXPECT_TRUE(demo.isRunning());
    ASSERT_TRUE(grabScreen(screen));
    {
        const Frame kept(screen);
        ASSERT_TRUE(kept.loaded());
        EXPECT_GT(magentaPixels(kept), 2000) << demo.errors();
        EXPECT_GT(greenPixels(kept), 5000) << demo.errors();
    }

    // Written right again (the show's own shader and textures), they are seen.
    replaceFile(data + "/fx_puffpts.fs", original);
    EXPECT_TRUE(waitForScreen(screen, [](const Frame& f) { return magentaPixels(f) < 50; }))
        << "the puffs did not come back: " << demo.errors();
    std::system(("cp " + std::string(JUBILEE_BUILD_DIR) + "/data/oldies.zip " + folder + "/new.zip").c_str());
    ASSERT_EQ(std::rename((folder + "/new.zip").c_str(), (data + "/oldies.zip").c_str()), 0);
    EXPECT_TRUE(waitForScreen(screen, [](const Frame& f) { return greenPixels(f) < 500; }))
        << "the scene's own textures did not come back: " << demo.errors();

    demo.pressKey("Escape");
    EXPECT_EQ(demo.waitForExit(60000), 0);
    const std::string errors = demo.errors();
    EXPECT_NE(errors.find("jubilee: data/fx_puffpts.fs changed\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("jubilee: data/oldies.zip changed\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("does not compile"), std::string::npos) << errors;
    EXPECT_NE(errors.find("ostrel_brass.png"), std::string::npos) << errors;
    // Only the effects that read a rewritten file were set up again: the puffs for their
    // shader, the Ostrel scene for its textures (not the other scenes in the same archive).
    const std::vector<std::string> users
        = caught(errors, "jubilee: ([a-z_ ]+) (?:set up again|keeps its last good version)\n");
    EXPECT_EQ(std::set<std::string>(users.begin(), users.end()), (std::set<std::string>{"fx_ostrel", "fx_puffpts"}))
        << errors;
    // Paused, every reload is at the time the show stood at, a little after 40 s.
    const std::vector<std::string> times = reloadTimes(errors);
    ASSERT_EQ(times.size(), 6u) << errors;
    for (const std::string& t : times)
        EXPECT_EQ(t, times[0]);
    EXPECT_GE(std::stod(times[0]), 40.0);
    EXPECT_LT(std::stod(times[0]), 50.0);
}

TEST(Watch, RewrittenMusicIsHeardFromThePicturesTimeAndTheTimeGoesOn)
{
    // The stand-in track (3 s) has ended by 40 s: silence, until the new one is heard.
    const std::string folder = makeDemoFolder(true);
    const std::string data = folder + "/data";
    const std::string raw = folder + "/played.raw";
    DemoProcess demo(folder, {"w", "--watch", "--from", "40"}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw});
    ASSERT_TRUE(demo.waitForWindow());
    ASSERT_TRUE(demo.waitForCaption("Demo - fps"));

    // Two hundred seconds of rising pitch, 200 Hz + 10 Hz a second: each stretch of it is found only at its own time.
    const std::string track = folder + "/chirp.ogg";
    ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i \"aevalsrc=0.5*sin(2*PI*(200*t+5*t*t)):s=44100:d=200\" "
                           "-ac 2 -c:a libvorbis " + track + " && cp " + track + " " + data + "/music.new.ogg")
                              .c_str()),
              0);
    ASSERT_EQ(std::rename((data + "/music.new.ogg").c_str(), (data + "/music.ogg").c_str()), 0);
    ASSERT_TRUE(waitForError(demo, "jubilee: set up again at")) << demo.errors();
    using Clock = std::chrono::steady_clock;
    const auto musicSeen = Clock::now();
    const double musicAt = std::stod(reloadTimes(demo.errors()).at(0));

    // Where the new track starts in what was played, and a second of it after.
    const auto firstSound = [&] { return firstSoundIn(raw); };
    ASSERT_TRUE(waitFor([&] { return firstSound() >= 0; }, 120000)) << demo.errors();
    const long start = firstSound();
    ASSERT_TRUE(waitFor([&] { return monoOf(readFile(raw)).size() > size_t(start + 2 * SOUND_RATE); }, 120000));

    // A shader rewritten later is set up at a time as much later as the wall clock says.
    replaceFile(data + "/fx_puffpts.fs", readFile(std::string(JUBILEE_BUILD_DIR) + "/data/fx_puffpts.fs") + "\n");
    ASSERT_TRUE(waitFor([&] { return reloadTimes(demo.errors()).size() >= 2; }, 120000)) << demo.errors();
    const double wallSeconds = std::chrono::duration<double>(Clock::now() - musicSeen).count();
    const double shaderAt = std::stod(reloadTimes(demo.errors()).at(1));

    // A track that does not decode, written over the old one in place, is reported, and the last
    // good one plays on, not silence.
    std::ofstream(data + "/music.ogg", std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
    ASSERT_TRUE(waitForError(demo, "the last good track plays on")) << demo.errors();
    const size_t broken = monoOf(readFile(raw)).size();
    ASSERT_TRUE(waitFor([&] { return monoOf(readFile(raw)).size() > broken + SOUND_RATE; }, 120000));
    const std::vector<float> afterBroken = monoOf(readFile(raw));
    double energy = 0.0;
    for (size_t i = broken; i < broken + SOUND_RATE; ++i)
        energy += double(afterBroken[i]) * afterBroken[i];
    EXPECT_GT(std::sqrt(energy / SOUND_RATE), 0.1) << "silent after a broken track";
    demo.pressKey("Escape");
    EXPECT_EQ(demo.waitForExit(60000), 0) << demo.errors();

    EXPECT_GE(musicAt, 40.0) << demo.errors();
    EXPECT_LT(musicAt, 160.0) << demo.errors();
    std::printf("the music was set up again at %.3f s, the shader %.3f s later (%.3f s of wall clock)\n", musicAt,
                shaderAt - musicAt, wallSeconds);
    // The two are seen within a look (a quarter second) or two of their writes.
    EXPECT_NEAR(shaderAt - musicAt, wallSeconds, 1.5);
    // The first samples of the new track (before the player would move a track that stands
    // elsewhere to the picture), and a quarter second of it half a second later, lie in it
    // where the picture was then: at the time the track was opened at, and half a second past.
    const std::vector<float> played = monoOf(readFile(raw));
    const std::vector<float> around = trackSlice(musicAt - 1.5, 4.0, track);
    for (const double after : {0.0, 0.5}) {
        const size_t window = after == 0.0 ? SOUND_RATE / 40 : SOUND_RATE / 4;
        const long lag = bestLag(played, static_cast<size_t>(start + after * SOUND_RATE), window, around);
        const double heardAt = musicAt - 1.5 + double(lag) / SOUND_RATE;
        std::printf("%.1f s after it started, the new track was heard at %.3f s\n", after, heardAt);
        EXPECT_NEAR(heardAt, musicAt + after, 0.4);
    }
}
