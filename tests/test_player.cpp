// The player in a real window (run under xvfb-run): `jubilee w --from T` starts the show at T,
// Space pauses and resumes it, Page Down seeks into the next scene, and the music written by
// SDL's disk driver is the track from T on, jumping with a seek. Screens are judged against
// jubilee-capture's stills of the same demo times; every wait polls with a generous deadline.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "test_support.h"
#include "window_test_support.h"

namespace {

// Mean difference per channel between two frames of the same size, over every 4th pixel
// both ways; a large value for frames that cannot be compared.
double meanDifference(const Frame& a, const Frame& b)
{
    if (!a.loaded() || !b.loaded() || a.width() != b.width() || a.height() != b.height())
        return 1e9;
    double sum = 0;
    long n = 0;
    for (int y = 0; y < a.height(); y += 4) {
        for (int x = 0; x < a.width(); x += 4) {
            const irr::video::SColor p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(int(p.getRed()) - int(q.getRed())) + std::abs(int(p.getGreen()) - int(q.getGreen()))
                + std::abs(int(p.getBlue()) - int(q.getBlue()));
            n += 3;
        }
    }
    return sum / n;
}

// The reference still among `stills` that `screen` is nearest to.
size_t nearest(const Frame& screen, const std::vector<std::string>& stills)
{
    size_t best = 0;
    double bestDifference = 1e18;
    for (size_t i = 0; i < stills.size(); ++i) {
        const double d = meanDifference(screen, Frame(stills[i]));
        if (d < bestDifference) {
            bestDifference = d;
            best = i;
        }
    }
    return best;
}

// A demo folder with the real track, and stills of the opening, of the Vop hall (93 s) and of
// the Wendrix trench (123 s), made once.
class Player : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new std::string(makeDemoFolder(false));
        // The real track, for the music's test; a missing one would stop the show at a box.
        (void)!symlink((std::string(JUBILEE_BUILD_DIR) + "/data/music.ogg").c_str(), (*folder + "/data/music.ogg").c_str());
        std::string errors;
        captured = captureStills(*folder, "2,93,123", *folder + "/stills", &errors);
        if (!captured)
            std::fprintf(stderr, "%s\n", errors.c_str());
    }
    static void TearDownTestSuite() { delete folder; }
    void SetUp() override { ASSERT_TRUE(captured); }

    static std::vector<std::string> stills()
    {
        return {*folder + "/stills/002.000.png", *folder + "/stills/093.000.png", *folder + "/stills/123.000.png"};
    }
    static constexpr size_t OPENING = 0, VOP = 1, WENDRIX = 2;

    static std::string* folder;
    static bool captured;
};

std::string* Player::folder = nullptr;
bool Player::captured = false;

TEST_F(Player, StartsAtTheGivenTimePausesSeeksAndResumes)
{
    DemoProcess demo(*folder, {"w", "--from", "93"}, {"SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(demo.waitForWindow());
    demo.pressKey("space"); // most often still in the start-up: the show pauses at its first frame
    const std::string screen = *folder + "/screen.png";
    EXPECT_TRUE(waitForScreen(screen, [](const Frame& f) { return nearest(f, stills()) == VOP; }))
        << "never the Vop hall";

    // Paused: the same picture a second later.
    ASSERT_TRUE(waitForScreen(screen, [&](const Frame&) {
        const std::string later = *folder + "/later.png";
        usleep(1000000);
        return grabScreen(later) && meanDifference(Frame(screen), Frame(later)) == 0.0;
    })) << "the paused picture moves";

    demo.pressKey("Next"); // Page Down: 30 s on, still paused
    EXPECT_TRUE(waitForScreen(screen, [](const Frame& f) { return nearest(f, stills()) == WENDRIX; }))
        << "the seek did not land in the Wendrix trench";

    const std::string paused = *folder + "/paused.png";
    ASSERT_TRUE(grabScreen(paused));
    demo.pressKey("space");
    EXPECT_TRUE(waitForScreen(screen, [&](const Frame& f) { return meanDifference(f, Frame(paused)) > 0.5; }))
        << "resumed, the picture never moved on";

    demo.pressKey("Escape");
    EXPECT_EQ(demo.waitForExit(60000), 0) << demo.errors();
}

// ---- The music: what SDL's disk driver wrote, against the track decoded by ffmpeg.

constexpr int RATE = 44100;

// Mono samples (left + right) of 16-bit stereo PCM.
std::vector<float> monoOf(const std::string& pcm)
{
    std::vector<float> mono(pcm.size() / 4);
    for (size_t i = 0; i < mono.size(); ++i) {
        int16_t l, r;
        std::memcpy(&l, pcm.data() + 4 * i, 2);
        std::memcpy(&r, pcm.data() + 4 * i + 2, 2);
        mono[i] = static_cast<float>(l) + static_cast<float>(r);
    }
    return mono;
}

// The track's samples from `fromSeconds` on, `seconds` long, as ffmpeg decodes them.
std::vector<float> trackSlice(double fromSeconds, double seconds)
{
    char command[512];
    std::snprintf(command, sizeof command,
                  "ffmpeg -loglevel error -ss %.3f -t %.3f -i %s/data/music.ogg -f s16le -ac 2 -ar %d - 2>/dev/null",
                  fromSeconds, seconds, JUBILEE_BUILD_DIR, RATE);
    std::string pcm;
    if (FILE* pipe = popen(command, "r")) {
        char buffer[65536];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            pcm.append(buffer, got);
        pclose(pipe);
    }
    return monoOf(pcm);
}

// Where in `track` (samples) the `length` samples of `played` from `at` fit best: the lag of
// the largest normalised cross-correlation.
long bestLag(const std::vector<float>& played, size_t at, size_t length, const std::vector<float>& track)
{
    long best = -1;
    double bestScore = -2;
    for (size_t lag = 0; lag + length <= track.size(); ++lag) {
        double dot = 0, pp = 0, tt = 0;
        for (size_t i = 0; i < length; i += 2) {
            dot += double(played[at + i]) * track[lag + i];
            pp += double(played[at + i]) * played[at + i];
            tt += double(track[lag + i]) * track[lag + i];
        }
        const double score = dot / std::sqrt(pp * tt + 1e-9);
        if (score > bestScore) {
            bestScore = score;
            best = static_cast<long>(lag);
        }
    }
    return best;
}

TEST_F(Player, TheMusicStartsAtTheGivenTimeAndJumpsWithASeek)
{
    const std::string raw = *folder + "/played.raw";
    DemoProcess demo(*folder, {"w", "--from", "93"}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw});
    ASSERT_TRUE(demo.waitForWindow());
    // Silence until the show starts; then the track. Two seconds of it, then 5 s on.
    const auto firstSound = [&] {
        const std::vector<float> played = monoOf(readFile(raw));
        for (size_t i = 0; i < played.size(); ++i)
            if (played[i] != 0)
                return static_cast<long>(i);
        return -1L;
    };
    using Clock = std::chrono::steady_clock;
    const auto written = [&] { return monoOf(readFile(raw)).size(); };
    ASSERT_TRUE(waitFor([&] { return firstSound() >= 0; }, 120000, 10)) << demo.errors();
    const auto heard = Clock::now();
    const long start = firstSound();
    ASSERT_TRUE(waitFor([&] { return written() > size_t(start + 2 * RATE); }, 120000, 10));
    // How far the disk driver, which paces itself with sleeps, has fallen behind the wall clock
    // the picture runs on, just before and just after the key: the music is sought to the
    // picture's time, so it jumps by 5 s plus that.
    const auto behindMs = [&](size_t samples) {
        const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - heard).count();
        return wallMs - (double(samples) - start) * 1000.0 / RATE;
    };
    const double behindBefore = behindMs(written());
    demo.pressKey("Right");
    const size_t afterKey = written();
    const double behindAfter = behindMs(afterKey);
    ASSERT_TRUE(waitFor([&] { return written() > afterKey + 3 * RATE; }, 120000));
    demo.pressKey("Escape");
    EXPECT_EQ(demo.waitForExit(60000), 0) << demo.errors();

    const std::vector<float> played = monoOf(readFile(raw));
    const size_t window = RATE / 4;
    // The first quarter second played, searched for in the track from 92.5 s to 93.75 s.
    const long lag = bestLag(played, start, window, trackSlice(92.5, 1.25));
    const double startMs = (lag - 0.5 * RATE) * 1000.0 / RATE;
    std::printf("the music starts %.1f ms from 93 s\n", startMs);
    EXPECT_LT(std::fabs(startMs), 30.0);

    // The last quarter second, searched for from 4.5 s beyond where it would lie without the seek.
    const size_t last = played.size() - window;
    const double unsought = 93.0 + double(last - start) / RATE;
    const double span = 1.75 + std::max(behindAfter, 0.0) / 1000.0;
    const long lagAfter = bestLag(played, last, window, trackSlice(unsought + 4.5, span));
    const double jumpMs = 4500.0 + lagAfter * 1000.0 / RATE;
    std::printf("the seek moved the music by %.1f ms; the disk driver was %.1f to %.1f ms behind the picture\n",
                jumpMs, behindBefore, behindAfter);
    EXPECT_GT(jumpMs, 5000.0 + behindBefore - 150.0);
    EXPECT_LT(jumpMs, 5000.0 + behindAfter + 150.0);
}

} // namespace
