// The soundtrack: data/music.ogg as the build makes it, decoded with ffmpeg and measured
// (format, length, size, loudness, peak, DC, clicks, the hits on the hand-over beats), opened
// with the demo's own sound stream, and the generator itself on small inline scores.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "test_support.h"

namespace {

const char* TRACK = "data/music.ogg";
constexpr int RATE = 44100;

std::string run(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

// The value after `key` in ffmpeg's or ffprobe's text output, or NaN.
double valueAfter(const std::string& text, const std::string& key)
{
    const size_t at = text.rfind(key);
    return at == std::string::npos ? NAN : std::atof(text.c_str() + at + key.size());
}

struct Decoded {
    std::vector<float> left, right;
};

// The track's samples as decoded, with no conversion of rate or channel count.
Decoded decode(const std::string& path)
{
    const std::string raw = run("ffmpeg -loglevel error -i " + path + " -f f32le -");
    std::vector<float> interleaved(raw.size() / sizeof(float));
    std::copy(raw.data(), raw.data() + interleaved.size() * sizeof(float),
              reinterpret_cast<char*>(interleaved.data()));
    Decoded d;
    for (size_t i = 0; i + 1 < interleaved.size(); i += 2) {
        d.left.push_back(interleaved[i]);
        d.right.push_back(interleaved[i + 1]);
    }
    return d;
}

// Jumps from one sample to the next far above the jumps in the millisecond around them
// (the five samples at the jump left out): a click. A drum's attack moves for longer than
// that and does not count. Jumps within 100 samples of each other are one click.
int countClicks(const std::vector<float>& x)
{
    constexpr size_t REACH = 44, GAP = 2;
    std::vector<double> sum(x.size() + 1, 0.0);  // running sum of squared jumps
    for (size_t i = 1; i < x.size(); ++i)
        sum[i + 1] = sum[i] + static_cast<double>(x[i] - x[i - 1]) * (x[i] - x[i - 1]);
    int clicks = 0;
    for (size_t n = REACH + 1; n + REACH + 1 < x.size(); ++n) {
        const double jump = std::fabs(x[n] - x[n - 1]);
        if (jump < 0.02)
            continue;
        const double around = (sum[n + REACH + 1] - sum[n - REACH]) - (sum[n + GAP + 1] - sum[n - GAP]);
        if (jump > 12.0 * std::sqrt(around / (2 * (REACH - GAP)))) {
            ++clicks;
            n += 100;
        }
    }
    return clicks;
}

// Energy per millisecond of the two channels together.
std::vector<double> energyPerMs(const Decoded& d)
{
    std::vector<double> e(d.left.size() * 1000 / RATE + 1, 0.0);
    for (size_t i = 0; i < d.left.size(); ++i)
        e[i * 1000 / RATE] += d.left[i] * d.left[i] + d.right[i] * d.right[i];
    return e;
}

struct Onset {
    int ms;        // where the energy rises most
    double ratio;  // mean power of the next 10 ms over that of the 30 ms before
};

// The strongest rise of short-time energy within `reach` ms of `centre`.
Onset strongestOnset(const std::vector<double>& e, int centre, int reach)
{
    Onset best{centre, 0.0};
    for (int k = std::max(centre - reach, 30); k <= centre + reach && k + 10 < static_cast<int>(e.size()); ++k) {
        double after = 0.0, before = 0.0;
        for (int i = 0; i < 10; ++i)
            after += e[k + i];
        for (int i = 1; i <= 30; ++i)
            before += e[k - i];
        const double ratio = (after / 10.0) / (before / 30.0 + 1e-12);
        if (ratio > best.ratio)
            best = {k, ratio};
    }
    return best;
}

class Soundtrack : public ::testing::Test {
protected:
    static void SetUpTestSuite() { track = new Decoded(decode(TRACK)); }
    static void TearDownTestSuite()
    {
        delete track;
        track = nullptr;
    }
    static Decoded* track;
};
Decoded* Soundtrack::track = nullptr;

TEST_F(Soundtrack, IsStereo44kVorbisOfTheDemosLengthAndUnder5MB)
{
    const std::string probe = run(std::string("ffprobe -v error -show_entries "
                                              "stream=codec_name,sample_rate,channels:format=duration "
                                              "-of default=nw=1 ") + TRACK);
    EXPECT_NE(probe.find("codec_name=vorbis"), std::string::npos) << probe;
    EXPECT_EQ(valueAfter(probe, "sample_rate="), 44100.0);
    EXPECT_EQ(valueAfter(probe, "channels="), 2.0);
    const double seconds = static_cast<double>(track->left.size()) / RATE;
    EXPECT_GE(seconds, 190.0);
    EXPECT_LE(seconds, 196.0);
    struct stat info {};
    ASSERT_EQ(stat(TRACK, &info), 0);
    EXPECT_LT(info.st_size, 5 * 1000 * 1000);
}

TEST_F(Soundtrack, LoudnessIsBetweenMinus16AndMinus12LufsWithPeaksUnderMinus1dB)
{
    const std::string report = run(std::string("ffmpeg -hide_banner -nostats -i ") + TRACK +
                                   " -af ebur128=peak=sample -f null - 2>&1");
    const double lufs = valueAfter(report, "I:");
    const double peak = valueAfter(report, "Peak:");
    EXPECT_GE(lufs, -16.0) << report;
    EXPECT_LE(lufs, -12.0) << report;
    EXPECT_LE(peak, -1.0) << report;
}

TEST_F(Soundtrack, HasNoDcOffsetAndNoClicks)
{
    for (const std::vector<float>* channel : {&track->left, &track->right}) {
        double sum = 0.0;
        for (float s : *channel)
            sum += s;
        EXPECT_LT(std::fabs(sum / channel->size()), 1e-3);
        EXPECT_EQ(countClicks(*channel), 0);
    }
    // The detector does hear a click: one sample pushed up under the opening chords.
    std::vector<float> spoiled = track->left;
    spoiled[RATE * 2 + 77] += 0.1f;
    EXPECT_EQ(countClicks(spoiled), 1);
}

// Each hand-over of the picture, in seconds: the strongest onset near it must be on it.
TEST_F(Soundtrack, EveryHandOverHasAStrongOnsetWithin20ms)
{
    const double HAND_OVERS[] = {14.33, 29.738, 50.992, 67.947, 84.958, 101.955,
                                 110.44, 135.922, 152.933, 169.93};
    const std::vector<double> energy = energyPerMs(*track);
    for (double at : HAND_OVERS) {
        const int ms = static_cast<int>(std::lround(at * 1000.0));
        const Onset onset = strongestOnset(energy, ms, 60);
        EXPECT_LE(std::abs(onset.ms - ms), 20) << "hand-over at " << at << " s: onset at " << onset.ms
                                              << " ms, " << onset.ratio << " times the power before";
        EXPECT_GE(onset.ratio, 4.0) << "hand-over at " << at << " s: weak onset";
    }
}

TEST_F(Soundtrack, OpensAsTheDemosMusicStream)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(sound::init(44100, 8));
    sound::Stream* stream = sound::openStream(TRACK);
    EXPECT_NE(stream, nullptr);
    if (stream)
        sound::close(stream);
    sound::shutdown();
    unsetenv("SDL_AUDIODRIVER");
}

// A score of two bars, enough to go through every stage of the generator.
const char* SMALL_SCORE = R"(
beat 0.5
mark 4 2.0
length 4.5
fade 3.5 4.5
instrument kick kick
instrument hat hat gain=-12
instrument bass synth wave=saw cutoff=300 envmod=2 duck=0.5
instrument pad synth wave=saw osc2=1 detune=12 attack=0.3 release=0.5 reverb=0.4 delay=0.3 spread=0.5
pattern beat steps=4
  kick X . . . | x . . . | X . . . | x . . .
  hat  . . x . | . . x . | . . x . | . . x .
  bass A1 . a2 . | a1 . a2 . | C#2 . c#3 . | e2 . E1 .
pattern chords steps=1
  pad a3:c4:e4 - - - # comment after a chord
section one 0
  play beat times 2
  play chords at 4 shift -2
)";

std::string writeScore(const std::string& folder, const std::string& name, const std::string& text)
{
    const std::string path = folder + "/" + name;
    std::ofstream(path) << text;
    return path;
}

TEST(SoundtrackGenerator, TheSameScoreGivesTheSameBytesAndAStreamTheDemoOpens)
{
    const std::string folder = makeTempFolder();
    const std::string score = writeScore(folder, "small.score", SMALL_SCORE);
    const std::string first = folder + "/a.ogg", second = folder + "/b.ogg";
    ASSERT_EQ(std::system(("./musicgen " + score + " " + first + " >/dev/null").c_str()), 0);
    ASSERT_EQ(std::system(("./musicgen " + score + " " + second + " >/dev/null").c_str()), 0);
    const std::string bytes = readFile(first);
    EXPECT_GT(bytes.size(), 1000u);
    EXPECT_EQ(bytes, readFile(second));
    const Decoded d = decode(first);
    EXPECT_NEAR(static_cast<double>(d.left.size()) / RATE, 4.5, 0.01);

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(sound::init(44100, 8));
    sound::Stream* stream = sound::openStream(first.c_str());
    EXPECT_NE(stream, nullptr);
    if (stream)
        sound::close(stream);
    sound::shutdown();
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SoundtrackGenerator, AMistakeInTheScoreStopsTheBuildWithOneLine)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case CASES[] = {
        {"instrument b synth\npattern p\n  b a4 h4\n", ":3] pattern 'p': unknown note 'h4'\n"},
        {"pattern p\n  nobody x\n", ":2] unknown instrument 'nobody'\n"},
        {"instrument b synth\ninstrument k kick\npattern p\n  b a4 - - -\n  k x . x\nsection s 0\n",
         ":5] pattern 'p': k has 3 steps, the first line 4\n"},
        {"mark 8 4.0\nmark 16 3.0\n", ":2] mark 16 would make time run backwards\n"},
        {"section s 0\n  play nothing\n", ":2] unknown pattern 'nothing'\n"},
        {"instrument b synth wave=triangle\n", ":1] unknown wave 'triangle'\n"},
        {"instrument b synth\npattern p\n  b - a4\n", ":3] pattern 'p': '-' holds nothing\n"},
    };
    const std::string folder = makeTempFolder();
    for (const Case& c : CASES) {
        const std::string score = writeScore(folder, "bad.score", c.text);
        const std::string out = folder + "/bad.ogg";
        const std::string said = run("./musicgen " + score + " " + out + " 2>&1; echo status=$?");
        EXPECT_EQ(said, "musicgen: [" + score + c.message + "status=1\n") << c.text;
        struct stat info {};
        EXPECT_NE(stat(out.c_str(), &info), 0) << "a file was written for a broken score";
    }
}

} // namespace
