// The capture run: start-up as the demo, a fixed-step clock, read-back of stills and video
// frames, an ffmpeg child fed raw frames through a pipe, and the --bench table.
#include "capture/capture.h"

#include <GL/gl.h>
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
#include "platform/quit_signals.h"

extern char** environ;

using namespace irr;

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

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

bool parseCaptureOptions(int argc, char** argv, CaptureOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        double value = 0;
        if (arg == "--bench") {
            options.bench = true;
        } else if (!hasValue && (arg == "--fps" || arg == "--frames" || arg == "--out"
                                 || arg == "--video" || arg == "--until")) {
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
    bool open(const std::string& file, int fps)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        const std::string rate = std::to_string(fps);
        const std::string size = std::to_string(WIDTH) + "x" + std::to_string(HEIGHT);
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

// The back buffer of the frame being drawn, bottom row first, RGB.
void readFrame(std::vector<unsigned char>& rgb)
{
    rgb.resize(static_cast<size_t>(WIDTH) * HEIGHT * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
}

bool saveStill(const std::vector<unsigned char>& rgb, const std::string& path)
{
    video::IVideoDriver* driver = device->getVideoDriver();
    video::IImage* image = driver->createImage(video::ECF_R8G8B8, core::dimension2du(WIDTH, HEIGHT));
    unsigned char* pixels = static_cast<unsigned char*>(image->lock());
    const size_t row = static_cast<size_t>(WIDTH) * 3;
    for (int y = 0; y < HEIGHT; ++y)
        std::memcpy(pixels + row * y, rgb.data() + row * (HEIGHT - 1 - y), row);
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

void printBench(const Timings& timings)
{
    std::printf("%-16s %8s %10s %10s\n", "row", "frames", "median ms", "p95 ms");
    double median, p95;
    for (int i = 0; i < TIMELINE_ROWS; ++i) {
        percentiles(timings.rows[i], median, p95);
        std::printf("%-16s %8zu %10.2f %10.2f\n", timeline[i].name, timings.rows[i].size(), median, p95);
    }
    percentiles(timings.empty, median, p95);
    std::printf("%-16s %8zu %10.2f %10.2f\n", "empty frame", timings.empty.size(), median, p95);
    std::printf("start-up: %.0f ms\n", timings.startupMs);
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %.1f MiB\n", usage.ru_maxrss / 1024.0);
}

// Clear and present only: what a frame costs before any effect draws.
void measureEmptyFrames(Timings& timings, int count)
{
    video::IVideoDriver* driver = device->getVideoDriver();
    for (int i = 0; i < count && device->run(); ++i) {
        const Clock::time_point start = Clock::now();
        driver->beginScene(true, true, video::SColor(0xff223355));
        driver->endScene();
        timings.empty.push_back(msSince(start));
    }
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

    if (!startDemo("w"))
        return 1;

    VideoPipe video;
    const bool wantVideo = !options.videoFile.empty();
    if (wantVideo && !video.open(options.videoFile, options.fps)) {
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
            readFrame(rgb);
            if (still && !saveStill(rgb, options.outDir + "/" + stillName(timeMs))) {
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
            timings.startupMs = msSinceProcessStart() - msSince(start);
        for (int i = 0; i < TIMELINE_ROWS; ++i) {
            if (timeline[i].fx && timeline[i].showStart <= demoTime && demoTime < timeline[i].showEnd)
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
        printBench(timings);
    return ok ? 0 : 1;
}
