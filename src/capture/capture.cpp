// jubilee-capture's output folder, frame schedule and the slices of it that jobs draw (the
// command line is in capture_options.cpp, the run itself in capture_run.cpp).
#include "capture/capture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "core/demo.h"
#include "fx/schedule.h"
#include "platform/process.h"

bool prepareOutputFolder(const std::string& folder, std::string& error)
{
    std::error_code reason;
    std::filesystem::create_directories(folder, reason);
    // create_directories may report no error although the path is not a folder, so this names a
    // reason itself. The message below then has one to give.
    if (!reason && !std::filesystem::is_directory(folder, reason))
        reason = std::make_error_code(std::errc::not_a_directory);
    if (reason) {
        error = "cannot make folder " + folder + ": " + reason.message();
        return false;
    }
    std::string why;
    if (!canWriteInFolder(folder, why)) {
        error = "cannot write in folder " + folder + ": " + why;
        return false;
    }
    return true;
}

bool measures(const CaptureOptions& options)
{
    return options.bench || !options.benchOut.empty() || !options.plotFile.empty();
}

std::string stillName(int timeMs)
{
    char name[32];
    // The zero-padded width is a minimum: 5309 ms gives "005.309.png" and 1000000 ms
    // "1000.000.png". Up to 999.999 s the names sort in time order.
    std::snprintf(name, sizeof name, "%03d.%03d.png", timeMs / 1000, timeMs % 1000);
    return name;
}

namespace {

// The first fixed-rate frame at or after --from.
long long firstFixedFrame(const CaptureOptions& options)
{
    // Rounds up, so the frame's time is not before --from: 5309 ms at 60 fps gives (318540 + 999)
    // / 1000 = 319, drawn at 5316 ms, while frame 318 would be at 5300. The product is taken in 64
    // bits because a late start times a high rate overflows an int.
    return (static_cast<long long>(options.fromMs) * options.fps + 999) / 1000;
}

} // namespace

// Keeps a reference to `options`, which must outlive the schedule and stay unchanged while it is
// walked.
FrameSchedule::FrameSchedule(const CaptureOptions& options)
    : options(options)
    , k(firstFixedFrame(options))
    , stillsOnly(!options.stillsMs.empty() && options.videoFile.empty() && !measures(options))
{
    while (nextStill < options.stillsMs.size() && options.stillsMs[nextStill] < options.fromMs)
        ++nextStill;
}

double videoStartSeconds(const CaptureOptions& options)
{
    // Divides the frame number instead of using the frame's whole-millisecond time, so nothing is
    // cut off: frame 319 at 60 fps starts at 5.31667 s, though it is drawn at 5316 ms.
    return static_cast<double>(firstFixedFrame(options)) / options.fps;
}

bool FrameSchedule::next(int& timeMs, bool& still, bool& fixed)
{
    // Only a schedule of stills alone runs out here. With fixed-rate frames and no --until it goes
    // on without end, so the caller has to stop at the demo's length.
    if (stillsOnly && nextStill >= options.stillsMs.size())
        return false;
    const int fixedMs = stillsOnly ? std::numeric_limits<int>::max() : static_cast<int>(k * 1000 / options.fps);
    const int stillMs = nextStill < options.stillsMs.size() ? options.stillsMs[nextStill]
                                                            : std::numeric_limits<int>::max();
    // The earlier of the two candidates wins. When they are equal both flags are set and both
    // positions move on, so a still at 5000 ms and frame 300 at 60 fps are one frame, drawn once.
    timeMs = std::min(fixedMs, stillMs);
    // A frame exactly at --until is still drawn. Nothing has moved on yet, so further calls keep
    // answering false.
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
        // Frames drawn only to be measured are neither stills nor video, but they still take an
        // index.
        const bool video = fixed && !options.videoFile.empty();
        visit(index, still || video, video);
        if (ending)
            return;
        ending = timeMs >= showSchedule().length * 1000;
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
    // Rounds up, as the last segment may be short: at 60 fps a segment is 300 frames, so 601
    // frames make 3.
    return (videoFrameCount(options) + perSegment - 1) / perSegment;
}

namespace {

// A video's slice: whole segments, each frame going with the latest video frame at or before it.
FrameSlice videoSlice(const CaptureOptions& options, int k, int n)
{
    const long perSegment = static_cast<long>(options.fps) * VIDEO_SEGMENT_SECONDS;
    const long segments = videoSegmentCount(options), total = videoFrameCount(options);
    // Slices meet at segment borders: 3 segments among 2 jobs give video frames [0, 300) and [300,
    // 601) when there are 601.
    const long from = segments * k / n * perSegment, to = std::min(segments * (k + 1) / n * perSegment, total);
    FrameSlice slice;
    long latest = -1;
    walkFrames(options, [&](long index, bool, bool video) {
        latest += video;
        // `video` is needed because a still that follows the first video frame has the same
        // `latest` and would move the start past it.
        if (latest == from && video)
            slice.first = index;
        // Overwritten by each later still until the next video frame, so those stills stay in this
        // slice.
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
    // Each slice begins where the one before ends, so rounding loses nothing: 10 kept frames in 3
    // slices are [0, 3), [3, 6) and [6, 10).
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
    // With fewer kept frames than slices some get none; the loop may have set one end only, so
    // both are put back to the empty form.
    if (from >= to)
        slice = FrameSlice{0, -1};
    return slice;
}
