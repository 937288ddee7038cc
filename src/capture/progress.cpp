// The capture's progress line and end report (see progress.h); the parent of a --jobs capture
// adds up what its jobs report.
#include "capture/progress.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "capture/capture.h"
#include "core/demo.h"
#include "fx/schedule.h"
#include "platform/process.h"

namespace {

using Clock = std::chrono::steady_clock;

// Off a terminal, a line this often.
constexpr double PLAIN_LINE_SECONDS = 5.0;

double secondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Minutes and seconds, with hours from 3600 s on: 75.4 gives 1:15 and 3725 gives 1:02:05. Negative
// times show as 0:00.
std::string clockTime(double seconds)
{
    // Rounded before it is split, so 59.6 becomes 1:00 and not 0:60.
    const long whole = std::lround(std::max(seconds, 0.0));
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

// Decimal units, with the switch at one million bytes: 1,536,000 gives 1.5 MB and 820,000 gives
// 820.0 kB.
std::string fileSize(std::uintmax_t bytes)
{
    char text[32];
    if (bytes >= 1000000)
        std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
    else
        std::snprintf(text, sizeof text, "%.1f kB", bytes / 1e3);
    return text;
}

} // namespace

// Each part is appended at offset `n`, and parts without a basis are left out. 150 of 600 frames,
// 5 of 20 demo seconds and 2 s of wall time give "150/600 frames, 5.0 of 20.0 s, 2.50x real time,
// 0:06 left".
std::string progressLine(long done, long asked, double demoSeconds, double demoTotal, double wallSeconds)
{
    char text[160];
    int n = std::snprintf(text, sizeof text, "%ld/%ld frames", done, asked);
    if (demoTotal > 0)
        n += std::snprintf(text + n, sizeof text - n, ", %.1f of %.1f s", demoSeconds, demoTotal);
    // Speed and time left divide by these two, so they wait for the first frame.
    if (done > 0 && wallSeconds > 0) {
        if (demoTotal > 0)
            n += std::snprintf(text + n, sizeof text - n, ", %.2fx real time", demoSeconds / wallSeconds);
        // Takes the remaining frames to cost as much as the average so far: 2 s * 450 / 150 = 6 s.
        const double left = wallSeconds * static_cast<double>(asked - done) / done;
        std::snprintf(text + n, sizeof text - n, ", %s left", clockTime(left).c_str());
    }
    return text;
}

CaptureProgress::CaptureProgress(const CaptureOptions& options)
    : asked(keptFrameCount(options))
    , terminal(errorsGoToTerminal())
    , start(Clock::now())
    , lastShown(start)
{
    // Stills alone are drawn at their own times: they cover no stretch of the show.
    const bool stillsAlone = options.videoFile.empty() && !measures(options);
    // A negative untilMs means up to the show's end, and a later one is cut to it. From 10000 to
    // 25000 ms in a 60 s show the span is 15 s. A span of 0 makes progressLine drop the demo time
    // and the speed.
    const double end = options.untilMs >= 0 ? std::min(options.untilMs / 1000.0, showSchedule().length) : showSchedule().length;
    span = stillsAlone ? 0.0 : std::max(end - options.fromMs / 1000.0, 0.0);
}

void CaptureProgress::show(long done)
{
    // Demo time is estimated from the share of frames done, not taken from the schedule: 150 of
    // 600 over a 20 s span shows 5.0.
    const double demo = asked > 0 ? span * done / asked : 0.0;
    const std::string line = progressLine(done, asked, demo, span, secondsBetween(start, Clock::now()));
    // The carriage return goes back over the old line and the escape code erases to its end, so a
    // shorter line leaves no tail.
    if (terminal)
        std::fprintf(stderr, "\rjubilee-capture: %s\x1b[K", line.c_str());
    else
        std::fprintf(stderr, "jubilee-capture: %s\n", line.c_str());
    std::fflush(stderr);
    lastShown = Clock::now();
    lastDone = done;
}

void CaptureProgress::update(long done)
{
    if (done == lastDone)
        return;
    const double since = secondsBetween(lastShown, Clock::now());
    // A terminal line is redrawn at most about ten times a second, except that a count of 0 shows
    // at once; elsewhere each line stays, so they come further apart.
    if (terminal ? since >= 0.1 || done == 0 : since >= PLAIN_LINE_SECONDS)
        show(done);
}

void CaptureProgress::finish(long done)
{
    // The last count may have been held back by update()'s time limit, so it is shown here. Off a
    // terminal a closing line is printed even if the count was already shown.
    if (done != lastDone || !terminal)
        show(done);
    // Leaves the redrawn line, so later messages start on their own.
    if (terminal)
        std::fprintf(stderr, "\n");
}

// With an empty name, or a file that cannot be opened, `out` is null and framesDone() does
// nothing; the capture goes on without reporting.
JobReport::JobReport(const std::string& file)
    : out(file.empty() ? nullptr : std::fopen(file.c_str(), "w"))
{
}

JobReport::~JobReport()
{
    if (out)
        std::fclose(out);
}

void JobReport::framesDone(long done)
{
    if (!out)
        return;
    // Rewritten in place, padded, so the parent never reads a shorter number's leftovers.
    std::rewind(out);
    std::fprintf(out, "%12ld\n", done);
    // The file stays open for the whole job, so without the flush the count would sit in the
    // buffer, unseen by the parent.
    std::fflush(out);
}

// A file that does not exist yet or holds no number reads as 0 frames, so the parent can poll
// before a job's first report.
long readJobReport(const std::string& file)
{
    FILE* in = std::fopen(file.c_str(), "r");
    long done = 0;
    if (in) {
        if (std::fscanf(in, "%ld", &done) != 1)
            done = 0;
        std::fclose(in);
    }
    return done;
}

void reportWrittenFiles(const CaptureOptions& options)
{
    std::error_code error;
    for (int ms : options.stillsMs) {
        if (ms < options.fromMs || (options.untilMs >= 0 && ms > options.untilMs))
            continue; // not drawn: a file of that name is an older capture's
        const std::string path = options.outDir + "/" + stillName(ms);
        // Each call sets `error` afresh, so one missing still loses its own line but not those
        // after it.
        const std::uintmax_t bytes = std::filesystem::file_size(path, error);
        if (!error)
            std::fprintf(stderr, "jubilee-capture: wrote %s (%s, %dx%d, the frame at %.3f s)\n", path.c_str(),
                         fileSize(bytes).c_str(), options.width, options.height, ms / 1000.0);
    }
    if (options.videoFile.empty())
        return;
    const std::uintmax_t bytes = std::filesystem::file_size(options.videoFile, error);
    // The count follows from the options, not from the file: 900 frames at 30 fps are reported as
    // 30.00 s.
    const long frames = videoFrameCount(options);
    if (!error)
        std::fprintf(stderr, "jubilee-capture: wrote %s (%s, %.2f s, %ld frames at %d fps, %dx%d)\n",
                     options.videoFile.c_str(), fileSize(bytes).c_str(), static_cast<double>(frames) / options.fps,
                     frames, options.fps, options.width, options.height);
}
