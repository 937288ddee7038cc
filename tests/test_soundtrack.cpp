// The soundtrack: data/music.ogg as the build makes it, decoded with ffmpeg and measured
// (format, length, size; loudness, range and true peak by ffmpeg's meter; spectrum, stereo
// field, form, DC, clicks, the hits on the hand-over beats and the typing accents by the
// generator's own measures), opened with the demo's own sound stream, and the generator
// itself on small inline scores.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "analysis.h"
#include "master.h"
#include "fx/schedule.h"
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

using Decoded = music::StereoBuffer;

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

// Timeline row `name`'s show start and end in seconds (the test fails without the row).
const TimelineEntry& row(const char* name)
{
    static const TimelineEntry none{};
    for (const TimelineEntry& r : timeline) {
        if (std::string(r.name) == name)
            return r;
    }
    ADD_FAILURE() << "no timeline row " << name;
    return none;
}

// Where the closing texts' page starts to scroll, inside their row (fx_endtexts.cpp).
constexpr double CREDITS_SCROLL = 169.93;

// The picture's hand-overs in seconds, from the timeline: every row's start after the first
// (but the puffs' row, which spans the show), then the credits; the track's sections run
// between them.
std::vector<double> handOvers()
{
    std::vector<double> starts;
    for (int i = 1; i < TIMELINE_ROWS - 1; ++i)
        starts.push_back(timeline[i].showStart);
    starts.push_back(CREDITS_SCROLL);
    return starts;
}

// The typed digits and lines of the opening and closing texts, in seconds.
const double TYPING[] = {3.716, 4.249, 5.309, 8.494, 8.757, 9.557, 12.21,
                         156.649, 157.182, 158.242, 161.427, 161.69, 162.49};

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

TEST_F(Soundtrack, IsMasteredToMinus14LufsWithRangeAndTruePeakHeadroom)
{
    const std::string report = run(std::string("ffmpeg -hide_banner -nostats -i ") + TRACK +
                                   " -af ebur128=peak=true -f null - 2>&1");
    EXPECT_NEAR(valueAfter(report, "I:"), -14.0, 1.5) << report;
    EXPECT_LE(valueAfter(report, "Peak:"), -1.5) << report;  // true peak, dBTP
    const double range = valueAfter(report, "LRA:");
    EXPECT_GE(range, 6.0) << report;
    EXPECT_LE(range, 12.0) << report;
}

// Long-term spectrum close to a modern mix: falling like pink noise, no band missing,
// the bass in the middle and the highs spread.
TEST_F(Soundtrack, SpectrumFallsLikePinkNoiseWithMonoBassAndWideHighs)
{
    const music::LongTermSpectra spectra = music::longTermSpectra(track->left, track->right);
    const music::Tilt tilt = music::spectralTilt(spectra.total, 100.0, 10000.0);
    EXPECT_LE(tilt.slope, -3.0);
    EXPECT_GE(tilt.slope, -5.0);
    EXPECT_LE(std::fabs(tilt.worstDeviation), 6.0) << "third-octave band at " << tilt.worstBandHz << " Hz";
    const double total = spectra.total.energy(20.0, 20000.0);
    const double BANDS[][2] = {{20, 60}, {60, 250}, {250, 2000}, {2000, 6000}, {6000, 20000}};
    for (const auto& band : BANDS) {
        const double share = spectra.total.energy(band[0], band[1]) / total;
        EXPECT_GE(share, 0.02) << band[0] << "-" << band[1] << " Hz";
        EXPECT_LE(share, 0.45) << band[0] << "-" << band[1] << " Hz";
    }
    EXPECT_LT(music::sideToMidDb(spectra, 20.0, 120.0), -18.0);
    EXPECT_GT(music::sideToMidDb(spectra, 1000.0, 16000.0), -12.0);
}

struct SectionMeasure {
    double medianLoudness;  // short-term, LUFS
    double onsetsPerSecond;
};

SectionMeasure measureSection(const std::vector<double>& shortTerm, const std::vector<double>& onsets,
                              double from, double to)
{
    std::vector<double> levels;
    for (size_t k = 0; k < shortTerm.size(); ++k) {
        const double end = 0.1 * static_cast<double>(k) + 3.0;  // a 3 s window counts where it ends
        if (end >= from && end < to)
            levels.push_back(shortTerm[k]);
    }
    std::sort(levels.begin(), levels.end());
    const auto count = std::count_if(onsets.begin(), onsets.end(), [&](double t) { return t >= from && t < to; });
    return {levels.empty() ? -70.0 : levels[levels.size() / 2], static_cast<double>(count) / (to - from)};
}

// The trench run is the climax: louder and busier than every other section; the section
// before it is the breakdown, far quieter.
TEST_F(Soundtrack, TheClimaxIsTheLoudestAndDensestSectionAndTheBreakdownIsQuiet)
{
    const std::vector<double> shortTerm = music::loudnessSeries(*track, 3.0);
    const std::vector<double> onsets = music::onsetTimes(*track);
    const double length = static_cast<double>(track->left.size()) / RATE;
    const double breakdownStart = row("fx_plimso").showStart;
    const double climaxStart = row("fx_wendrix").showStart, climaxEnd = row("fx_wendrix").showEnd;
    const SectionMeasure climax = measureSection(shortTerm, onsets, climaxStart, climaxEnd);
    std::vector<double> starts = {0.0};
    for (double at : handOvers())
        starts.push_back(at);
    for (size_t i = 0; i < starts.size(); ++i) {
        const double from = starts[i], to = i + 1 < starts.size() ? starts[i + 1] : length;
        if (from == climaxStart)
            continue;
        const SectionMeasure other = measureSection(shortTerm, onsets, from, to);
        EXPECT_GE(climax.medianLoudness, other.medianLoudness + 1.0) << "section from " << from << " s";
        EXPECT_GT(climax.onsetsPerSecond, other.onsetsPerSecond) << "section from " << from << " s";
        if (from == breakdownStart) {
            EXPECT_LE(other.medianLoudness, climax.medianLoudness - 5.0);
        }
    }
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

// Each hand-over of the picture: the strongest onset near it must be on it.
TEST_F(Soundtrack, EveryHandOverHasAStrongOnsetWithin20ms)
{
    for (double at : handOvers()) {
        const music::Rise rise = music::strongestRise(*track, at, 60);
        EXPECT_LE(std::abs(rise.offsetMs), 20) << "hand-over at " << at << " s: onset " << rise.offsetMs
                                               << " ms off, " << rise.ratio << " times the power before";
        EXPECT_GE(rise.ratio, 4.0) << "hand-over at " << at << " s: weak onset";
    }
}

// Every typed digit and line is heard over what plays under it.
TEST_F(Soundtrack, EveryTypedDigitAndLineStandsOutFromTheBed)
{
    for (double at : TYPING) {
        const music::Rise rise = music::strongestRise(*track, at, 20);
        EXPECT_GE(rise.ratio, 5.0) << "typing at " << at << " s: " << rise.ratio << " times the power before";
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

// The measures the report ranks the mix by, on signals whose answer is known: a sine's energy
// lies in its own octave; a burst out of silence is a stronger onset than the same burst over
// a steady noise bed.
TEST(SoundtrackMeasures, OctaveLevelsAndOnsetStrengthsAnswerKnownSignals)
{
    Decoded tone(RATE * 2);
    for (size_t f = 0; f < tone.frames(); ++f)
        tone.left[f] = tone.right[f] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 1000.0 * f / RATE));
    const std::vector<music::OctaveLevel> octaves = music::octaveLevels(music::longTermSpectra(tone).total);
    ASSERT_EQ(octaves.size(), 10u);
    for (const music::OctaveLevel& o : octaves) {
        if (o.centreHz != 1000.0) {
            EXPECT_LT(o.db, octaves[5].db - 30.0) << o.centreHz << " Hz octave";
        }
    }

    Decoded bursts(RATE * 4);
    music::Noise noise(7);
    for (size_t f = 0; f < bursts.frames(); ++f) {
        const double t = static_cast<double>(f) / RATE;
        const bool burst = std::fmod(t, 2.0) >= 1.0 && std::fmod(t, 2.0) < 1.1;
        const float bed = t >= 2.0 ? 0.15f : 0.0f;  // the second burst plays over a bed
        bursts.left[f] = bursts.right[f] = noise.next() * (bed + (burst ? 0.5f : 0.0f));
    }
    double first = 0.0, second = 0.0;
    for (const music::Onset& o : music::onsets(bursts)) {
        if (std::fabs(o.seconds - 1.0) < 0.04)
            first = std::max(first, o.strength);
        if (std::fabs(o.seconds - 3.0) < 0.04)
            second = std::max(second, o.strength);
    }
    EXPECT_GT(second, 0.0);
    EXPECT_GT(first, 1.8 * second);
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

// Mean power of both channels from `from` to `to` seconds, in dB.
double powerDb(const Decoded& d, double from, double to)
{
    double sum = 0.0;
    const size_t a = static_cast<size_t>(from * RATE), b = static_cast<size_t>(to * RATE);
    for (size_t f = a; f < b && f < d.left.size(); ++f)
        sum += d.left[f] * d.left[f] + d.right[f] * d.right[f];
    return 10.0 * std::log10(sum / static_cast<double>(b - a) + 1e-30);
}

// The master's drop before a mark: the mix falls away just before the mark's beat and is all
// back on it, so the hit there stands out; away from the mark nothing changes.
TEST(SoundtrackGenerator, TheMixDropsJustBeforeEachMarkAndIsBackOnIt)
{
    const std::string folder = makeTempFolder();
    const std::string plain = folder + "/plain.ogg", dropped = folder + "/dropped.ogg";
    const std::string plainScore = writeScore(folder, "plain.score", SMALL_SCORE);
    const std::string dropScore =
        writeScore(folder, "drop.score", std::string(SMALL_SCORE) + "master drop=-24 droplength=0.12\n");
    ASSERT_EQ(std::system(("./musicgen " + plainScore + " " + plain + " >/dev/null").c_str()), 0);
    ASSERT_EQ(std::system(("./musicgen " + dropScore + " " + dropped + " >/dev/null").c_str()), 0);
    const Decoded a = decode(plain), b = decode(dropped);
    // The mark is at 2.0 s; the drop reaches its floor a quarter of its length in.
    EXPECT_LE(powerDb(b, 1.92, 1.995) - powerDb(a, 1.92, 1.995), -15.0);
    EXPECT_NEAR(powerDb(b, 2.005, 2.2), powerDb(a, 2.005, 2.2), 1.5);
    EXPECT_NEAR(powerDb(b, 1.0, 1.8), powerDb(a, 1.0, 1.8), 1.5);
    EXPECT_GT(music::strongestRise(b, 2.0, 20).ratio, 4.0 * music::strongestRise(a, 2.0, 20).ratio);
}

// With a schedule, the score's times may name the show's end and its rows: the track follows
// the schedule when the table changes, and a name it lacks stops the build with one line.
TEST(SoundtrackGenerator, TimesNamedInTheScoreFollowTheSchedule)
{
    const std::string folder = makeTempFolder();
    const std::string score = writeScore(folder, "named.score", std::string(SMALL_SCORE) + "length end-0.5\n");
    for (double end : {5.0, 6.0}) {
        const std::string schedule = writeScore(
            folder, "schedule.txt", "# a comment\nlength " + std::to_string(end) + "\nrow fx_a 1 2 1 2\n");
        const std::string out = folder + "/named.ogg";
        ASSERT_EQ(std::system(("./musicgen --schedule " + schedule + " " + score + " " + out + " >/dev/null").c_str()), 0);
        EXPECT_NEAR(static_cast<double>(decode(out).left.size()) / RATE, end - 0.5, 0.01);
    }
    const std::string bad = writeScore(folder, "bad.score", "mark 8 fx_nowhere+1\n");
    const std::string said = run("./musicgen --schedule " + folder + "/schedule.txt " + bad + " " + folder
                                 + "/bad.ogg 2>&1; echo status=$?");
    EXPECT_EQ(said, "musicgen: [" + bad + ":1] unknown time 'fx_nowhere' (neither seconds nor a row of the schedule)\n"
                    "status=1\n");
}

TEST(SoundtrackGenerator, ATruePeakOverTheLimitAfterEncodingStopsTheBuildAndLeavesNoFile)
{
    const std::string folder = makeTempFolder();
    std::string text = SMALL_SCORE;
    text += "master truepeak=-300\n";  // no encoded file can get under this
    const std::string score = writeScore(folder, "loud.score", text);
    const std::string out = folder + "/loud.ogg";
    const std::string said = run("./musicgen " + score + " " + out + " 2>&1; echo status=$?");
    EXPECT_EQ(said.rfind("musicgen: [" + out + "] true peak ", 0), 0u) << said;
    EXPECT_NE(said.find("over the limit of -300.00 dBTP\nstatus=1\n"), std::string::npos) << said;
    struct stat info {};
    EXPECT_NE(stat(out.c_str(), &info), 0);
    EXPECT_NE(stat((out + ".part").c_str(), &info), 0);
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
        {"master loudness=-14 punch=3\n", ":1] unknown setting 'master.punch'\n"},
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
