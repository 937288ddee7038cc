// The capture run: start-up as the demo, a fixed-step clock, read-back of stills and video
// frames, an ffmpeg child fed raw frames through a pipe, and the --bench table.
#include "capture/capture.h"

#include <GL/gl.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/demo.h"
#include "core/fx.h"
#include "core/report.h"
#include "fx/schedule.h"
#include "platform/quit_signals.h"

extern char** environ;

using namespace irr;

namespace {

bool parseNumber(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(value);
}

bool parseStills(const std::string& list, std::vector<int>& stills)
{
    size_t pos = 0;
    while (pos <= list.size()) {
        size_t comma = list.find(',', pos);
        if (comma == std::string::npos)
            comma = list.size();
        double seconds;
        if (!parseNumber(list.substr(pos, comma - pos).c_str(), seconds) || seconds < 0 || seconds > 100000)
            return false;
        stills.push_back(static_cast<int>(std::lround(seconds * 1000.0)));
        pos = comma + 1;
    }
    std::sort(stills.begin(), stills.end());
    stills.erase(std::unique(stills.begin(), stills.end()), stills.end());
    return true;
}

std::string absolutePath(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return path;
    return std::string(cwd) + "/" + path;
}

} // namespace

bool prepareOutputFolder(const std::string& folder, std::string& error)
{
    // Each prefix ending before a slash, then the whole path.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            error = "cannot make folder " + part + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos)
            break;
    }
    struct stat st;
    const int reason = stat(folder.c_str(), &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (reason != 0) {
        error = "cannot make folder " + folder + ": " + std::strerror(reason);
        return false;
    }
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "cannot write in folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool parseSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size())
        return false;
    const auto side = [](const std::string& digits, int& out) {
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::stoi(digits);
        return out >= 16 && out <= MAX_SIZE_SIDE;
    };
    int w = 0, h = 0;
    if (!side(text.substr(0, x), w) || !side(text.substr(x + 1), h))
        return false;
    width = w;
    height = h;
    return true;
}

bool parseCaptureOptions(int argc, char** argv, CaptureOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        double value = 0;
        if (arg == "--bench") {
            options.bench = true;
        } else if (!hasValue && (arg == "--fps" || arg == "--frames" || arg == "--out"
                                 || arg == "--video" || arg == "--until" || arg == "--size")) {
            error = arg + " needs a value";
            return false;
        } else if (arg == "--fps") {
            if (!parseNumber(argv[++i], value) || value < 1 || value > 1000 || value != std::floor(value)) {
                error = "--fps takes a whole number from 1 to 1000";
                return false;
            }
            options.fps = static_cast<int>(value);
        } else if (arg == "--frames") {
            if (!parseStills(argv[++i], options.stillsMs)) {
                error = "--frames takes times in seconds separated by commas";
                return false;
            }
        } else if (arg == "--size") {
            if (!parseSize(argv[++i], options.width, options.height)) {
                error = "--size takes WIDTHxHEIGHT, each side a whole number from 16 to "
                    + std::to_string(MAX_SIZE_SIDE);
                return false;
            }
        } else if (arg == "--out") {
            options.outDir = argv[++i];
        } else if (arg == "--video") {
            options.videoFile = argv[++i];
        } else if (arg == "--until") {
            if (!parseNumber(argv[++i], value) || value < 0 || value > 100000) {
                error = "--until takes a time in seconds";
                return false;
            }
            options.untilMs = static_cast<int>(std::lround(value * 1000.0));
        } else {
            error = "unknown argument: " + arg;
            return false;
        }
    }
    if (!options.videoFile.empty() && (options.width % 2 || options.height % 2)) {
        error = "--video needs an even width and height";
        return false;
    }
    // The capture changes into the data folder's parent: keep the user's paths as given.
    options.outDir = absolutePath(options.outDir);
    options.videoFile = absolutePath(options.videoFile);
    return true;
}

std::string stillName(int timeMs)
{
    char name[32];
    std::snprintf(name, sizeof name, "%03d.%03d.png", timeMs / 1000, timeMs % 1000);
    return name;
}

FrameSchedule::FrameSchedule(const CaptureOptions& options)
    : options(options)
    , stillsOnly(!options.stillsMs.empty() && options.videoFile.empty() && !options.bench
                 && options.untilMs < 0)
{
}

bool FrameSchedule::next(int& timeMs, bool& still, bool& fixed)
{
    if (stillsOnly && nextStill >= options.stillsMs.size())
        return false;
    const int fixedMs = static_cast<int>(k * 1000 / options.fps);
    const int stillMs = nextStill < options.stillsMs.size() ? options.stillsMs[nextStill]
                                                            : std::numeric_limits<int>::max();
    timeMs = std::min(fixedMs, stillMs);
    if (options.untilMs >= 0 && timeMs > options.untilMs)
        return false;
    fixed = timeMs == fixedMs;
    still = timeMs == stillMs;
    if (fixed)
        ++k;
    if (still)
        ++nextStill;
    return true;
}

namespace {

// ffmpeg, reading raw RGB frames on its standard input, muxing in the music when it exists.
class VideoPipe {
public:
    bool open(const std::string& file, int fps, int width, int height)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        const std::string rate = std::to_string(fps);
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
            "-f", "rawvideo", "-pixel_format", "rgb24", "-video_size", size, "-framerate", rate,
            "-i", "pipe:0"};
        struct stat st;
        const bool music = stat("data/music.ogg", &st) == 0;
        // The music is padded with silence or cut to the video's length, however the run ends.
        if (music)
            args.insert(args.end(), {"-i", "data/music.ogg", "-map", "0:v", "-map", "1:a", "-c:a", "aac", "-b:a", "192k",
                "-af", "apad", "-shortest"});
        args.insert(args.end(), {"-vf", "vflip", "-c:v", "libx264", "-preset", "veryfast", "-crf", "18",
            "-pix_fmt", "yuv420p", "--", file});
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        const int rc = posix_spawnp(&child, "ffmpeg", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[0]);
        if (rc != 0) {
            ::close(fds[1]);
            return false;
        }
        out = fdopen(fds[1], "wb");
        return out != nullptr;
    }

    bool write(const std::vector<unsigned char>& rgb)
    {
        return std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
    }

    // Closes the pipe and waits for ffmpeg; true when it finished cleanly.
    bool close()
    {
        if (out)
            std::fclose(out);
        out = nullptr;
        int status = 0;
        if (child <= 0 || waitpid(child, &status, 0) != child)
            return false;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t child = -1;
    FILE* out = nullptr;
};

// The back buffer of the frame being drawn (width x height), bottom row first, RGB.
void readFrame(std::vector<unsigned char>& rgb, int width, int height)
{
    rgb.resize(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
}

bool saveStill(const std::vector<unsigned char>& rgb, int width, int height, const std::string& path)
{
    video::IVideoDriver* driver = device->getVideoDriver();
    video::IImage* image = driver->createImage(video::ECF_R8G8B8, core::dimension2du(width, height));
    unsigned char* pixels = static_cast<unsigned char*>(image->lock());
    const size_t row = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels + row * y, rgb.data() + row * (height - 1 - y), row);
    image->unlock();
    const bool ok = driver->writeImageToFile(image, path.c_str());
    image->drop();
    return ok;
}

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Milliseconds from the process's start (as the kernel counts it) to now.
double msSinceProcessStart()
{
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f)
        return -1;
    char buf[1024];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    const char* p = std::strrchr(buf, ')');
    unsigned long long startTicks = 0;
    // Fields after the command name: state is field 3, starttime field 22.
    if (!p || std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu", &startTicks) != 1)
        return -1;
    timespec now;
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double startMs = 1000.0 * static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6 - startMs;
}

struct Timings {
    std::vector<double> rows[TIMELINE_ROWS];
    std::vector<double> empty;
    double startupMs = -1;
};

void percentiles(std::vector<double> v, double& median, double& p95)
{
    median = p95 = 0;
    if (v.empty())
        return;
    std::sort(v.begin(), v.end());
    median = v[v.size() / 2];
    p95 = v[std::min(v.size() - 1, static_cast<size_t>(std::ceil(v.size() * 0.95)) - 1)];
}

// One line of the bench table; with a reference median (> 0), also it and the ratio to it.
void printBenchRow(const char* name, const std::vector<double>& frames, double reference)
{
    double median, p95;
    percentiles(frames, median, p95);
    std::printf("%-16s %8zu %10.2f %10.2f", name, frames.size(), median, p95);
    if (reference > 0)
        std::printf(" %10.2f %9.2fx", reference, median / reference);
    std::printf("\n");
}

// `reference`: the 1280x720 medians of the rows and the empty frame (last), or empty.
void printBench(const Timings& timings, const std::vector<double>& reference)
{
    std::printf("%-16s %8s %10s %10s", "row", "frames", "median ms", "p95 ms");
    if (!reference.empty())
        std::printf(" %10s %10s", "720p ms", "vs 720p");
    std::printf("\n");
    const auto referenceAt = [&](int i) { return reference.empty() ? 0.0 : reference[i]; };
    for (int i = 0; i < TIMELINE_ROWS; ++i)
        printBenchRow(timeline[i].name, timings.rows[i], referenceAt(i));
    printBenchRow("empty frame", timings.empty, referenceAt(TIMELINE_ROWS));
    std::printf("start-up: %.0f ms\n", timings.startupMs);
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %.1f MiB\n", usage.ru_maxrss / 1024.0);
}

// The median frame time of each row, and of the empty frame (last), in a 1280x720 run of the
// same bench by a child jubilee-capture, so the cost of a larger picture is known per row.
// Empty when that run fails.
std::vector<double> referenceMedians(const CaptureOptions& options)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    self[length] = '\0';
    std::string command = "'" + std::string(self) + "' --bench --size 1280x720 --fps " + std::to_string(options.fps);
    if (options.untilMs >= 0)
        command += " --until " + std::to_string(options.untilMs / 1000.0);
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return {};
    std::vector<double> medians(TIMELINE_ROWS + 1, 0.0);
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        for (int i = 0; i <= TIMELINE_ROWS; ++i) {
            const char* name = i < TIMELINE_ROWS ? timeline[i].name : "empty frame";
            const size_t n = std::strlen(name);
            size_t frames = 0;
            if (std::strncmp(line, name, n) == 0 && line[n] == ' ')
                std::sscanf(line + n, "%zu %lf", &frames, &medians[i]);
        }
    }
    if (pclose(pipe) != 0)
        return {};
    return medians;
}

// Clear and present only: what a frame costs before any effect draws.
void measureEmptyFrames(Timings& timings, int count)
{
    video::IVideoDriver* driver = device->getVideoDriver();
    for (int i = 0; i < count && device->run(); ++i) {
        const Clock::time_point start = Clock::now();
        driver->beginScene(true, true, video::SColor(CLEAR_COLOUR));
        driver->endScene();
        timings.empty.push_back(msSince(start));
    }
}

// Whether the driver made a picture of width x height: the window has that size and GL's
// viewport can span it. Otherwise `refusal` says what was asked and what the driver allows.
bool madeSize(int width, int height, std::string& refusal)
{
    GLint largest[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    const core::dimension2du made = device->getVideoDriver()->getScreenSize();
    XWindowAttributes window{};
    const video::SExposedVideoData& x11 = device->getVideoDriver()->getExposedVideoData();
    if (x11.OpenGLLinux.X11Display)
        XGetWindowAttributes(static_cast<Display*>(x11.OpenGLLinux.X11Display), x11.OpenGLLinux.X11Window, &window);
    if (width <= largest[0] && height <= largest[1] && window.width == width && window.height == height
        && made == core::dimension2du(width, height) && glGetError() != GL_OUT_OF_MEMORY)
        return true;
    refusal = "the driver cannot make a " + std::to_string(width) + "x" + std::to_string(height)
        + " picture (largest " + std::to_string(largest[0]) + "x" + std::to_string(largest[1]) + ", window made "
        + std::to_string(window.width) + "x" + std::to_string(window.height) + ")";
    return false;
}

} // namespace

int runCapture(const CaptureOptions& options)
{
    // A capture runs faster than real time and never plays sound; it never waits on a box.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setReportSink(reportToStderr);
    // SIGINT or SIGTERM: the capture stops after the frame in hand (loopGoesOn) and closes its
    // files, so an interrupted video is still a playable file and ffmpeg does not outlive it.
    installQuitSignals();
    std::signal(SIGPIPE, SIG_IGN); // a dead ffmpeg shows as a failed write
    std::string folderError;
    if (!options.stillsMs.empty() && !prepareOutputFolder(options.outDir, folderError)) {
        std::fprintf(stderr, "jubilee-capture: %s\n", folderError.c_str());
        return 1;
    }

    const int width = options.width, height = options.height;
    // The 1280x720 run goes first, so the two never share the processor.
    std::vector<double> reference;
    double referenceMs = 0; // left out of the start-up time
    if (options.bench && (width != LAYOUT_WIDTH || height != LAYOUT_HEIGHT)) {
        const Clock::time_point referenceStart = Clock::now();
        reference = referenceMedians(options);
        referenceMs = msSince(referenceStart);
    }
    if (!startDemo(showSchedule(), "w", core::dimension2du(width, height)))
        return 1;
    std::string refusal;
    if (!madeSize(width, height, refusal)) {
        std::fprintf(stderr, "jubilee-capture: %s\n", refusal.c_str());
        stopDemo();
        return 2;
    }

    VideoPipe video;
    const bool wantVideo = !options.videoFile.empty();
    if (wantVideo && !video.open(options.videoFile, options.fps, width, height)) {
        std::fprintf(stderr, "jubilee-capture: cannot start ffmpeg\n");
        stopDemo();
        return 1;
    }

    Timings timings;
    std::vector<unsigned char> rgb;
    FrameSchedule schedule(options);
    int timeMs = 0;
    bool still = false, fixed = false;
    bool ok = true;
    int lastProgress = -1;
    while (ok && schedule.next(timeMs, still, fixed) && loopGoesOn()) {
        double readbackMs = 0;
        const Clock::time_point start = Clock::now();
        drawFrame(timeMs, [&] {
            if (!(still || (fixed && wantVideo)))
                return;
            const Clock::time_point readStart = Clock::now();
            readFrame(rgb, width, height);
            if (still && !saveStill(rgb, width, height, options.outDir + "/" + stillName(timeMs))) {
                std::fprintf(stderr, "jubilee-capture: cannot write %s\n", stillName(timeMs).c_str());
                ok = false;
            }
            if (fixed && wantVideo && !video.write(rgb)) {
                std::fprintf(stderr, "jubilee-capture: ffmpeg stopped taking frames\n");
                ok = false;
            }
            readbackMs = msSince(readStart);
        });
        const double frameMs = msSince(start) - readbackMs;
        if (timings.startupMs < 0)
            timings.startupMs = msSinceProcessStart() - msSince(start) - referenceMs;
        for (int i = 0; i < TIMELINE_ROWS; ++i) {
            if (isShown(timeline[i], demoTime))
                timings.rows[i].push_back(frameMs);
        }
        if (wantVideo && timeMs / 1000 != lastProgress) {
            lastProgress = timeMs / 1000;
            std::fprintf(stderr, "\rjubilee-capture: %3d s of %.0f s", lastProgress, DEMO_LENGTH);
        }
    }
    if (wantVideo) {
        std::fprintf(stderr, "\n");
        if (!video.close()) {
            std::fprintf(stderr, "jubilee-capture: ffmpeg failed to write %s\n", options.videoFile.c_str());
            ok = false;
        }
    }
    if (options.bench)
        measureEmptyFrames(timings, 120);
    stopDemo();
    if (options.bench)
        printBench(timings, reference);
    return ok ? 0 : 1;
}
