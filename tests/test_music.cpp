// Music over SDL's audio drivers: `disk` writes what would be played to a file, so the test
// hears whether the stream reaches the output, pauses, seeks and stops at closeMusic.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/music.h"
#include "test_support.h"

namespace {

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(previousFolder, sizeof previousFolder), nullptr);
        folder = makeTempFolder();
        ASSERT_FALSE(folder.empty());
        ASSERT_EQ(mkdir((folder + "/data").c_str(), 0755), 0);
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }
    void TearDown() override
    {
        ASSERT_EQ(chdir(previousFolder), 0);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    // A two-second stereo tone as the demo's track.
    void makeTrack()
    {
        const int rc = std::system("ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:duration=2 "
                                   "-ac 2 -ar 44100 -c:a libvorbis data/music.ogg");
        ASSERT_EQ(rc, 0);
    }
    static void wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    // Polls `done` until it holds or a generous deadline passes; a busy machine only makes it
    // take longer.
    template <class Condition>
    static bool waitFor(Condition done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            wait(20);
        }
        return true;
    }

    char previousFolder[4096];
    std::string folder;
    ReportCapture reports;
};

bool anyNonZero(const std::string& bytes, size_t from)
{
    for (size_t i = from; i < bytes.size(); ++i)
        if (bytes[i] != 0)
            return true;
    return false;
}

TEST_F(MusicTest, SoundReachesTheOutputAfterPlayAndStopsAtClose)
{
    makeTrack();
    const std::string out = folder + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);

    EXPECT_TRUE(initMusic());
    EXPECT_TRUE(reports.reports().empty());
    // The driver writes silence as soon as it runs: wait for some, which must all be zero.
    ASSERT_TRUE(waitFor([&] { return readFile(out).size() >= 4096; })) << "the output never started";
    const size_t beforePlay = readFile(out).size();
    EXPECT_FALSE(anyNonZero(readFile(out), 0)) << "sound before playMusic";

    playMusic();
    EXPECT_TRUE(waitFor([&] { return anyNonZero(readFile(out), beforePlay); })) << "no sound after playMusic";

    closeMusic();
    const size_t atClose = readFile(out).size();
    wait(300);
    EXPECT_EQ(readFile(out).size(), atClose) << "output still written after closeMusic";
    EXPECT_TRUE(reports.reports().empty());
}

// Paused, the driver writes silence; resumed, sound again; a seek after the track has played
// to its end plays it again from there.
TEST_F(MusicTest, PausedTheOutputIsSilentAndASeekAfterTheEndPlaysAgain)
{
    makeTrack();
    const std::string out = folder + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    ASSERT_TRUE(initMusic());
    playMusic(1.0);
    ASSERT_TRUE(waitFor([&] { return anyNonZero(readFile(out), 0); }));

    pauseMusic(true);
    const size_t paused = readFile(out).size() + 16384; // what was mixed before the pause
    ASSERT_TRUE(waitFor([&] { return readFile(out).size() > paused + 16384; }));
    EXPECT_FALSE(anyNonZero(readFile(out), paused)) << "sound while paused";
    pauseMusic(false);
    const size_t resumed = readFile(out).size();
    EXPECT_TRUE(waitFor([&] { return anyNonZero(readFile(out), resumed); })) << "no sound after resuming";

    // The second left plays out, then a stretch of silence: the track has ended.
    const auto silentTail = [&] {
        const std::string bytes = readFile(out);
        return bytes.size() > 2 * 44100 * 4 && !anyNonZero(bytes, bytes.size() - 44100 * 4 / 2);
    };
    ASSERT_TRUE(waitFor(silentTail)) << "the track never ended";
    const size_t ended = readFile(out).size();
    seekMusic(0.5);
    EXPECT_TRUE(waitFor([&] { return anyNonZero(readFile(out), ended); })) << "no sound after the seek";
    closeMusic();
}

TEST_F(MusicTest, AMissingTrackIsReportedOnceAndTheDemoGoesOnSilent)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(initMusic());
    ASSERT_EQ(reports.reports().size(), 1u);
    EXPECT_EQ(reports.reports()[0].caption, "Audio error");
    EXPECT_EQ(reports.reports()[0].text, "Can't load music");
    playMusic();
    closeMusic();
    EXPECT_EQ(reports.reports().size(), 1u);
}

// No usable output: the output's report, and "Can't load music" only when the file itself
// cannot be read (checked without the output). A second run after a failed one starts clean.
TEST_F(MusicTest, NoSoundOutputBlamesTheTrackOnlyWhenItCannotBeRead)
{
    const struct {
        const char* driver;
        const char* track; // "good", "missing" or "garbage"
        std::vector<std::string> reports;
    } cases[] = {
        // SDL has no such driver: the audio subsystem does not start.
        {"no-such-driver", "good", {"Unable to initialize sound! (1)"}},
        {"no-such-driver", "missing", {"Unable to initialize sound! (1)", "Can't load music"}},
        {"no-such-driver", "garbage", {"Unable to initialize sound! (1)", "Can't load music"}},
        // The disk driver starts but cannot open its output file, as a sound card that is not
        // there cannot be opened (the same on any machine).
        {"disk", "good", {"Unable to initialize sound! (2)"}},
        {"disk", "missing", {"Unable to initialize sound! (2)", "Can't load music"}},
        {"disk", "garbage", {"Unable to initialize sound! (2)", "Can't load music"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + ", track " + c.track);
        std::remove("data/music.ogg");
        if (std::string(c.track) == "good")
            makeTrack();
        if (std::string(c.track) == "garbage") {
            ASSERT_EQ(std::system("head -c 20000 /dev/urandom > data/music.ogg"), 0);
        }
        const size_t before = reports.reports().size();
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        setenv("SDL_DISKAUDIOFILE", "/nonexistent/played.raw", 1);
        EXPECT_TRUE(initMusic());
        std::vector<std::string> texts;
        for (size_t i = before; i < reports.reports().size(); ++i) {
            EXPECT_EQ(reports.reports()[i].caption, "Audio error");
            texts.push_back(reports.reports()[i].text);
        }
        EXPECT_EQ(texts, c.reports);
        playMusic();
        closeMusic();
    }
    makeTrack();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const size_t before = reports.reports().size();
    EXPECT_TRUE(initMusic());
    EXPECT_EQ(reports.reports().size(), before);
    closeMusic();
}

} // namespace
