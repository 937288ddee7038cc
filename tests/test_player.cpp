// The player in a real window (run under xvfb-run): `jubilee w --from T` starts the show at T,
// Space pauses and resumes it, Page Down seeks into the next scene, and the music written by
// SDL's disk driver is the track from T on, jumping with a seek, and going on past a damaged
// stretch of the file in step with the picture. Screens are judged against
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

// ---- The readout: white text in the lower left corner, over the picture.

// Pixels of the lower left corner (where the readout goes) much brighter in `screen` than in
// `still`, the same frame without it: white letters over a darker picture.
int readoutPixels(const Frame& screen, const Frame& still)
{
    if (!screen.loaded() || !still.loaded() || screen.width() != still.width() || screen.height() != still.height())
        return -1;
    int bright = 0;
    for (int y = screen.height() - 60; y < screen.height() - 10; ++y) {
        for (int x = 16; x < 320; ++x) {
            const irr::video::SColor p = screen.pixel(x, y), q = still.pixel(x, y);
            bright += p.getRed() > 200 && p.getGreen() > 200 && p.getBlue() > 200 && p.getRed() > q.getRed() + 80
                && p.getGreen() > q.getGreen() + 80 && p.getBlue() > q.getBlue() + 80;
        }
    }
    return bright;
}

// The letters of "0:00 / 3:15" cover a few hundred such pixels; the opening's corner none.
constexpr int READOUT_SHOWN = 150, READOUT_ABSENT = 20;

TEST_F(Player, TheReadoutShowsOnlyAfterAKeyFadesOutAndStaysWhilePaused)
{
    std::string errors;
    ASSERT_TRUE(captureStills(*folder, "0", *folder + "/zero", &errors)) << errors;
    const Frame still(*folder + "/zero/000.000.png");
    DemoProcess demo(*folder, {"w"}, {"SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(demo.waitForWindow());
    const std::string screen = *folder + "/readout.png";
    // No key yet: the opening drawn, and a few grabs of it running on, none with the readout.
    ASSERT_TRUE(waitForScreen(screen, [&](const Frame& f) {
        return f.pixelsDifferingFrom(irr::video::SColor(0xff000000), 16) > f.width() * f.height() / 2;
    })) << "the opening never showed";
    EXPECT_LT(readoutPixels(Frame(screen), still), READOUT_ABSENT) << "the first grab, before any key";
    for (int grab = 0; grab < 3; ++grab) {
        ASSERT_TRUE(grabScreen(screen));
        EXPECT_LT(readoutPixels(Frame(screen), still), READOUT_ABSENT) << "grab " << grab << " before any key";
    }
    demo.pressKey("0"); // back to 0: shown, then faded out while the show runs on
    EXPECT_TRUE(waitForScreen(screen, [&](const Frame& f) { return readoutPixels(f, still) > READOUT_SHOWN; }))
        << "no readout after a key";
    EXPECT_TRUE(waitForScreen(screen, [&](const Frame& f) { return readoutPixels(f, still) < READOUT_ABSENT; }))
        << "the readout never faded out";

    demo.pressKey("space");
    demo.pressKey("0"); // paused at exactly 0: the still's frame and the readout over it
    EXPECT_TRUE(waitForScreen(screen, [&](const Frame& f) { return readoutPixels(f, still) > READOUT_SHOWN; }))
        << "no readout while paused";
    usleep(3000000); // longer than the readout shows after a key
    ASSERT_TRUE(grabScreen(screen));
    EXPECT_GT(readoutPixels(Frame(screen), still), READOUT_SHOWN) << "the readout faded out while paused";

    demo.pressKey("q");
    EXPECT_EQ(demo.waitForExit(60000), 0) << demo.errors();
}

// ---- The music: what SDL's disk driver wrote, against the track decoded by ffmpeg.

TEST_F(Player, TheMusicStartsAtTheGivenTimeAndJumpsWithASeek)
{
    const std::string raw = *folder + "/played.raw";
    DemoProcess demo(*folder, {"w", "--from", "93"}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw});
    ASSERT_TRUE(demo.waitForWindow());
    // Silence until the show starts; then the track. Two seconds of it, then 5 s on.
    const auto firstSound = [&] { return firstSoundIn(raw); };
    using Clock = std::chrono::steady_clock;
    const auto written = [&] { return monoOf(readFile(raw)).size(); };
    ASSERT_TRUE(waitFor([&] { return firstSound() >= 0; }, 120000, 10)) << demo.errors();
    const auto heard = Clock::now();
    const long start = firstSound();
    ASSERT_TRUE(waitFor([&] { return written() > size_t(start + 2 * SOUND_RATE); }, 120000, 10));
    // How far the disk driver, which paces itself with sleeps, has fallen behind the wall clock
    // the picture runs on, just before and just after the key: the music is sought to the
    // picture's time, so it jumps by 5 s plus that.
    const auto behindMs = [&](size_t samples) {
        const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - heard).count();
        return wallMs - (double(samples) - start) * 1000.0 / SOUND_RATE;
    };
    const double behindBefore = behindMs(written());
    demo.pressKey("Right");
    const size_t afterKey = written();
    const double behindAfter = behindMs(afterKey);
    ASSERT_TRUE(waitFor([&] { return written() > afterKey + 3 * SOUND_RATE; }, 120000));
    demo.pressKey("Escape");
    EXPECT_EQ(demo.waitForExit(60000), 0) << demo.errors();

    const std::vector<float> played = monoOf(readFile(raw));
    const size_t window = SOUND_RATE / 4;
    // The first quarter second played, searched for in the track from 92.5 s to 93.75 s.
    const long lag = bestLag(played, start, window, trackSlice(92.5, 1.25));
    const double startMs = (lag - 0.5 * SOUND_RATE) * 1000.0 / SOUND_RATE;
    std::printf("the music starts %.1f ms from 93 s\n", startMs);
    EXPECT_LT(std::fabs(startMs), 30.0);

    // The last quarter second, searched for from 4.5 s beyond where it would lie without the seek.
    const size_t last = played.size() - window;
    const double unsought = 93.0 + double(last - start) / SOUND_RATE;
    const double span = 1.75 + std::max(behindAfter, 0.0) / 1000.0;
    const long lagAfter = bestLag(played, last, window, trackSlice(unsought + 4.5, span));
    const double jumpMs = 4500.0 + lagAfter * 1000.0 / SOUND_RATE;
    std::printf("the seek moved the music by %.1f ms; the disk driver was %.1f to %.1f ms behind the picture\n",
                jumpMs, behindBefore, behindAfter);
    // The player moves the music to the picture whenever the two drift 150 ms apart, so on a
    // loaded machine the jump may carry one such correction on top of the seek; a seek that did
    // not happen, or went elsewhere, is seconds off.
    EXPECT_GT(jumpMs, 5000.0 + behindBefore - 400.0);
    EXPECT_LT(jumpMs, 5000.0 + behindAfter + 400.0);
}

TEST_F(Player, MSilencesTheMusicWhileThePictureGoesOnAndBringsItBack)
{
    const std::string raw = *folder + "/muted.raw";
    DemoProcess demo(*folder, {"w", "--from", "93"}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw});
    ASSERT_TRUE(demo.waitForWindow());
    const auto written = [&] { return monoOf(readFile(raw)).size(); };
    // The largest sample of the last quarter second written.
    const auto loudest = [&] {
        const std::vector<float> played = monoOf(readFile(raw));
        float most = 0;
        for (size_t i = played.size() > SOUND_RATE / 4 ? played.size() - SOUND_RATE / 4 : 0; i < played.size(); ++i)
            most = std::max(most, std::fabs(played[i]));
        return most;
    };
    ASSERT_TRUE(waitFor([&] { return loudest() > 1000; }, 120000)) << "never heard the music";
    demo.pressKey("m");
    size_t atKey = written();
    ASSERT_TRUE(waitFor([&] { return written() > atKey + SOUND_RATE; }, 120000));
    EXPECT_EQ(loudest(), 0.0f) << "still heard a second after m";
    demo.pressKey("m");
    atKey = written();
    EXPECT_TRUE(waitFor([&] { return written() > atKey + SOUND_RATE && loudest() > 1000; }, 120000))
        << "the music never came back after m again";
    demo.pressKey("Escape");
    EXPECT_EQ(demo.waitForExit(60000), 0) << demo.errors();
}

TEST_F(Player, EndAndTheDigitsJumpToTheClosingTextsAndToTenthsOfTheShow)
{
    std::string errors;
    ASSERT_TRUE(captureStills(*folder, "152.933,97.5,19.5", *folder + "/jumps", &errors)) << errors;
    DemoProcess demo(*folder, {"w", "--from", "93"}, {"SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(demo.waitForWindow());
    // Most often still in the start-up: the keys wait, and are carried out in order.
    demo.pressKey("space");
    const std::string screen = *folder + "/jump.png";
    // Paused, a jump lands on exactly that frame: the capture's still of it, but for the readout
    // and the window's own sampling of small points (the logo's thousands differ most: a mean
    // of 1.7 levels); another frame of the show differs by tens of levels.
    const struct {
        const char* key;
        const char* still;
    } jumps[] = {{"End", "152.933"}, {"5", "097.500"}, {"1", "019.500"}};
    for (const auto& jump : jumps) {
        demo.pressKey(jump.key);
        const Frame still(*folder + "/jumps/" + jump.still + ".png");
        EXPECT_TRUE(waitForScreen(screen, [&](const Frame& f) { return meanDifference(f, still) < 3.0; }))
            << jump.key << " did not land on " << jump.still << " s: " << meanDifference(Frame(screen), still);
    }
    demo.pressKey("ctrl+q");
    EXPECT_EQ(demo.waitForExit(60000), 0) << demo.errors();
}


// RMS level in dBFS of each whole second of `samples` from `from` on (mono sums of two channels).
std::vector<double> loudnessPerSecond(const std::vector<float>& samples, size_t from)
{
    std::vector<double> levels;
    for (size_t at = from; at + SOUND_RATE <= samples.size(); at += SOUND_RATE) {
        double sum = 0;
        for (size_t i = at; i < at + SOUND_RATE; ++i)
            sum += double(samples[i]) * samples[i];
        const double rms = std::sqrt(sum / SOUND_RATE) / 65536.0;
        levels.push_back(rms > 0 ? 20.0 * std::log10(rms) : -120.0);
    }
    return levels;
}

// The track with bits flipped from about 92 s in (the byte that far through the file): `count`
// of them, 37 bytes apart. One is enough for a page to fail its checksum.
void damagedCopy(const std::string& to, int count)
{
    std::string bytes = readFile(std::string(JUBILEE_BUILD_DIR) + "/data/music.ogg");
    const size_t from = bytes.size() / 195 * 92;
    ASSERT_GT(bytes.size(), from + 37u * count);
    for (int i = 0; i < count; ++i)
        bytes[from + 37 * i] ^= 0x10;
    FILE* f = std::fopen(to.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

class DamagedTrack : public ::testing::TestWithParam<int> {};

// From 88 s, fourteen seconds of what was played, second by second against the clean track at
// the same demo times: the damaged stretch may cost a second, every later second sounds as the
// track does there, and the last quarter second is the track at the picture's time.
TEST_P(DamagedTrack, ThePlayerGoesOnPastTheDamageInStep)
{
    const std::string demoFolder = makeDemoFolder(false);
    damagedCopy(demoFolder + "/data/music.ogg", GetParam());
    const std::string raw = demoFolder + "/played.raw";
    DemoProcess demo(demoFolder, {"w", "--from", "88"}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw});
    ASSERT_TRUE(demo.waitForWindow());
    const auto written = [&] { return monoOf(readFile(raw)).size(); };
    long start = -1;
    ASSERT_TRUE(waitFor([&] {
        const std::vector<float> played = monoOf(readFile(raw));
        const auto sound = std::find_if(played.begin(), played.end(), [](float v) { return v != 0; });
        start = sound == played.end() ? -1 : static_cast<long>(sound - played.begin());
        return start >= 0;
    }, 120000, 10)) << demo.errors();
    const auto heard = std::chrono::steady_clock::now();
    ASSERT_TRUE(waitFor([&] { return written() > size_t(start + 14 * SOUND_RATE); }, 120000, 10));
    const size_t end = written();
    const double behindMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - heard).count()
        - (double(end) - start) * 1000.0 / SOUND_RATE;
    demo.pressKey("Escape");
    EXPECT_EQ(demo.waitForExit(60000), 0) << demo.errors();

    const std::vector<float> played = monoOf(readFile(raw));
    const std::vector<double> heardLevels = loudnessPerSecond(played, start);
    const std::vector<double> trackLevels = loudnessPerSecond(trackSlice(88.0, 14.5), 0);
    ASSERT_GE(heardLevels.size(), 14u);
    ASSERT_GE(trackLevels.size(), 14u);
    int differing = 0;
    std::string line;
    for (size_t k = 0; k < 14; ++k) {
        char text[64];
        std::snprintf(text, sizeof text, " %.0f/%.0f", heardLevels[k], trackLevels[k]);
        line += text;
        const bool differs = std::fabs(heardLevels[k] - trackLevels[k]) > 3.0;
        differing += differs;
        if (k >= 9) { // well past the damage, about 7 s in
            EXPECT_FALSE(differs) << "second " << 88 + k;
        }
    }
    std::printf("dBFS played/track, each second from 88 s:%s\n", line.c_str());
    EXPECT_LE(differing, 1);

    // The last quarter second lies where the picture is: 88 s plus the samples written, plus how
    // far the disk driver has fallen behind the wall clock (it paces itself with sleeps).
    const size_t window = SOUND_RATE / 4;
    const size_t last = played.size() - window;
    const double expected = 88.0 + double(last - start) / SOUND_RATE;
    const double span = 1.0 + std::max(behindMs, 0.0) / 1000.0;
    const long lag = bestLag(played, last, window, trackSlice(expected - 0.5, span));
    const double offsetMs = lag * 1000.0 / SOUND_RATE - 500.0;
    std::printf("the music after the damage is %.1f ms from the picture's time; the driver was %.1f ms behind\n",
                offsetMs, behindMs);
    EXPECT_GT(offsetMs, -150.0);
    EXPECT_LT(offsetMs, std::max(behindMs, 0.0) + 150.0);
}

INSTANTIATE_TEST_SUITE_P(Player, DamagedTrack, ::testing::Values(0, 1, 200),
    [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "FlippedBits"; });

} // namespace
