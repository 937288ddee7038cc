// jubilee-capture's command line, output folder and frame schedule (the run itself is in
// capture_run.cpp).
#include "capture/capture.h"

#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <direct.h>
// Windows' mkdir takes no mode, and its folders have no search permission to check.
#define mkdir(path, mode) mkdir(path)
#undef X_OK
#define X_OK 0
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/demo.h"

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
        } else if (arg == "--puff-squares") {
            options.puffSquares = true;
        } else if (arg == "--jobs" && hasValue) {
            if (!parseNumber(argv[++i], value) || value < 1 || value > 64 || value != std::floor(value)) {
                error = "--jobs takes a whole number from 1 to 64";
                return false;
            }
            options.jobs = static_cast<int>(value);
        } else if (arg == "--slice" && hasValue) {
            if (std::sscanf(argv[++i], "%d/%d", &options.slice, &options.slices) != 2 || options.slices < 1
                || options.slice < 0 || options.slice >= options.slices) {
                error = "--slice takes K/N with 0 <= K < N";
                return false;
            }
        } else if (!hasValue && (arg == "--fps" || arg == "--frames" || arg == "--out" || arg == "--video"
                                 || arg == "--until" || arg == "--size" || arg == "--bench-out" || arg == "--plot"
                                 || arg == "--jobs" || arg == "--slice")) {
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
        } else if (arg == "--bench-out") {
            options.benchOut = argv[++i];
        } else if (arg == "--plot") {
            options.plotFile = argv[++i];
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
    options.benchOut = absolutePath(options.benchOut);
    options.plotFile = absolutePath(options.plotFile);
    return true;
}

bool measures(const CaptureOptions& options)
{
    return options.bench || !options.benchOut.empty() || !options.plotFile.empty();
}

std::string stillName(int timeMs)
{
    char name[32];
    std::snprintf(name, sizeof name, "%03d.%03d.png", timeMs / 1000, timeMs % 1000);
    return name;
}

FrameSchedule::FrameSchedule(const CaptureOptions& options)
    : options(options)
    , stillsOnly(!options.stillsMs.empty() && options.videoFile.empty() && !measures(options)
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

// Calls `visit(index, kept, fixed)` for every frame the capture draws, in order: the schedule's
// frames as far as the demo's loop goes (one frame past the one that reaches its length).
template <class Visit>
void walkFrames(const CaptureOptions& options, Visit visit)
{
    FrameSchedule schedule(options);
    int timeMs = 0;
    bool still = false, fixed = false;
    bool ending = false;
    for (long index = 0; schedule.next(timeMs, still, fixed); ++index) {
        const bool video = fixed && !options.videoFile.empty();
        visit(index, still || video, video);
        if (ending)
            return;
        ending = timeMs >= DEMO_LENGTH * 1000;
    }
}

} // namespace

long keptFrameCount(const CaptureOptions& options)
{
    long kept = 0;
    walkFrames(options, [&](long, bool keep, bool) { kept += keep; });
    return kept;
}

long videoFrameCount(const CaptureOptions& options)
{
    long frames = 0;
    walkFrames(options, [&](long, bool, bool video) { frames += video; });
    return frames;
}

long videoSegmentCount(const CaptureOptions& options)
{
    const long perSegment = static_cast<long>(options.fps) * VIDEO_SEGMENT_SECONDS;
    return (videoFrameCount(options) + perSegment - 1) / perSegment;
}

namespace {

// A video's slice: whole segments, each frame going with the latest video frame at or before it.
FrameSlice videoSlice(const CaptureOptions& options, int k, int n)
{
    const long perSegment = static_cast<long>(options.fps) * VIDEO_SEGMENT_SECONDS;
    const long segments = videoSegmentCount(options), total = videoFrameCount(options);
    const long from = segments * k / n * perSegment, to = std::min(segments * (k + 1) / n * perSegment, total);
    FrameSlice slice;
    long latest = -1;
    walkFrames(options, [&](long index, bool, bool video) {
        latest += video;
        if (latest == from && video)
            slice.first = index;
        if (latest == to - 1)
            slice.last = index;
    });
    if (from >= to)
        slice = FrameSlice{0, -1};
    return slice;
}

} // namespace

FrameSlice frameSlice(const CaptureOptions& options, int k, int n)
{
    if (!options.videoFile.empty())
        return videoSlice(options, k, n);
    const long total = keptFrameCount(options);
    const long from = total * k / n, to = total * (k + 1) / n; // kept frames [from, to)
    FrameSlice slice;
    long kept = 0;
    walkFrames(options, [&](long index, bool keep, bool) {
        if (!keep)
            return;
        if (kept == from)
            slice.first = index;
        if (kept == to - 1)
            slice.last = index;
        ++kept;
    });
    if (from >= to)
        slice = FrameSlice{0, -1};
    return slice;
}
