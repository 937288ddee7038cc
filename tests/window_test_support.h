// Running the real programs in a test: a demo folder beside a copy-free data/ (symlinks to the
// build's data), a child process with its own environment, X windows found and keyed with xdotool.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <irrlicht.h>

// A temporary folder whose data/ links every generated file; with `withMusic`, a short
// generated tone stands in as data/music.ogg, otherwise there is none.
std::string makeDemoFolder(bool withMusic);

// What a shell command prints on standard output, without trailing blanks and newlines.
std::string shellOutput(const std::string& command);

// Polls `ready` every `pollMs` until it holds (true) or `timeoutMs` of wall-clock time has
// passed (false). Deadlines bound a hung program; a busy machine only makes the wait longer.
bool waitFor(const std::function<bool()>& ready, int timeoutMs, int pollMs = 100);

// The tests that draw in the demo's own window (initDevice), 1280 x 720, opened before the
// suite's first test and closed, the global device dropped, after its last. A suite of its own
// calls these first and last from its SetUpTestSuite and TearDownTestSuite.
class DemoWindowTest : public ::testing::Test {
protected:
    static constexpr int W = 1280;
    static constexpr int H = 720;
    using Frame = std::vector<irr::u8>; // RGB rows, bottom row first

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // The frame being drawn (read it before endScene).
    static Frame readFrame();
};

// Saves a screenshot of the whole X screen to `png`; true when it was written.
bool grabScreen(const std::string& png);

// Grabs the screen again and again until `holds` is true of a grab (true) or `timeoutMs` has
// passed (false); the last grab stays in `png`.
bool waitForScreen(const std::string& png, const std::function<bool(const class Frame&)>& holds,
                   int timeoutMs = 120000);

class DemoProcess {
public:
    // Starts build/jubilee (or `program`: a name in the build folder, or an absolute path) in
    // `folder`, its output in folder/stdout.txt and folder/stderr.txt; `env` entries NAME=VALUE
    // are set, NAME= unsets NAME.
    DemoProcess(const std::string& folder, const std::vector<std::string>& args,
                const std::vector<std::string>& env, const std::string& program = "jubilee");
    ~DemoProcess();

    // Deadlines are generous: they bound a hung program, never how fast a busy machine is.
    // The window is the newest visible one of `geometry` (as xdotool writes it).
    bool waitForWindow(int timeoutMs = 120000, const std::string& geometry = "1280x720");
    // Waits until the window's caption starts with `prefix` (the demo writes "Demo - fps: N"
    // every 100 frames, so this is a frame counter).
    bool waitForCaption(const std::string& prefix, int timeoutMs = 120000);
    // Finds the message box by its caption, focuses it and presses Return.
    bool dismissBox(const std::string& caption, int timeoutMs = 120000);
    void pressKey(const char* key);
    // What a window manager's close button does: WM_PROTOCOLS / WM_DELETE_WINDOW to the window.
    bool requestClose();
    // Destroys the window from outside, as `xdotool windowclose` does.
    bool destroyWindow();
    void signal(int number);
    bool isRunning();
    // The exit code, or -1 when it did not end in time (it is then killed).
    int waitForExit(int timeoutMs);
    std::string errors() const;

private:
    pid_t pid = -1;
    int exitCode = -2;
    std::string folder;
    std::string window;
};

// Runs jubilee-capture in `folder` (see makeDemoFolder) for the stills at `times` (seconds,
// as written on the command line) into `out`, with the options in `more`; true when it exited
// 0. Unless `more` asks for measures or a video, only the stills are drawn, each at its own
// time. One job: a test must leave the other cores to the tests beside it.
bool captureStills(const std::string& folder, const std::string& times, const std::string& out,
                   std::string* errors, const std::vector<std::string>& more = {});

// A saved frame's pixels, loaded with the engine's image loader (null device).
class Frame {
public:
    explicit Frame(const std::string& png);
    ~Frame();
    bool loaded() const { return image != nullptr; }
    irr::video::SColor pixel(int x, int y) const { return image->getPixel(x, y); }
    int width() const;
    int height() const;
    // Mean over all pixels of how much brighter than `background` each is (sum of channels).
    double addedBrightness(irr::video::SColor background) const;
    // Pixels whose channels differ from `colour` by more than `tolerance` in any channel.
    int pixelsDifferingFrom(irr::video::SColor colour, int tolerance) const;

private:
    irr::IrrlichtDevice* null = nullptr;
    irr::video::IImage* image = nullptr;
};

// ---- Sound as SDL's disk driver writes it (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=path):
// 16-bit stereo at SOUND_RATE.
constexpr int SOUND_RATE = 44100;

// Mono samples (left + right) of 16-bit stereo PCM.
std::vector<float> monoOf(const std::string& pcm);

// The first sample that is not silent in the disk driver's file `raw`; -1 when all are.
long firstSoundIn(const std::string& raw);

// The samples of `track` (the build's data/music.ogg when empty) from `fromSeconds` on,
// `seconds` long, as ffmpeg decodes them.
std::vector<float> trackSlice(double fromSeconds, double seconds, const std::string& track = "");

// Where in `track` (samples) the `length` samples of `played` from `at` fit best: the lag of
// the largest normalised cross-correlation.
long bestLag(const std::vector<float>& played, size_t at, size_t length, const std::vector<float>& track);
