// One capture run, step by step: prepare the process, start the demo at the asked size, open the
// outputs, walk the frame schedule (draw, read back, save, encode, measure), then close and report.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "capture/bench.h"
#include "capture/capture.h"
#include "capture/jobs.h"
#include "capture/offscreen.h"
#include "capture/progress.h"
#include "capture/video_pipe.h"
#include "core/demo.h"
#include "core/finish_pass.h"
#include "core/fx.h"
#include "core/report.h"
#include "fx/fx_puffpts.h"
#include "fx/schedule.h"
#include "platform/process.h"
#include "platform/quit_signals.h"

using namespace irr;

namespace {

using Clock = std::chrono::steady_clock;

// The capture's window: small, as nothing is drawn in it (see offscreen.h).
const core::dimension2du CAPTURE_WINDOW(320, 180);

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What one run holds from start to end.
struct Run {
    explicit Run(const CaptureOptions& options)
        : options(options)
        , wantVideo(!options.videoFile.empty())
    {
    }
    const CaptureOptions& options;
    const bool wantVideo;
    std::unique_ptr<Bench> bench; // when the run measures
    std::vector<double> reference; // 1280x720 medians for a bench at another size
    OffscreenFrame frame; // what every frame is drawn into
    VideoPipe video;
    int segment = -1;     // the video segment open in `video`, -1 none
    long videoFrames = 0; // video frames of the schedule so far, drawn or not
    std::vector<unsigned char> rgb;
    bool ok = true;
    long framesDone = 0; // kept frames drawn and saved
};

// A capture runs faster than real time, never plays sound and never waits on a box.
void prepareProcess()
{
    setEnvironmentDefault("SDL_AUDIODRIVER", "dummy");
    setReportSink(reportToStderr);
    // SIGINT or SIGTERM: the capture stops after the frame in hand (loopGoesOn) and closes its
    // files, so an interrupted video is still a playable file and ffmpeg does not outlive it.
    installQuitSignals();
    ignoreBrokenPipes(); // a dead ffmpeg shows as a failed write
}

// The median frame time of each row, and of the empty frame (last), in a 1280x720 run of the
// same bench by a child jubilee-capture, read from its CSV, so the cost of a larger picture is
// known per row. Empty when that run fails.
std::vector<double> referenceMedians(const CaptureOptions& options)
{
    CaptureOptions reference = options;
    reference.width = LAYOUT_WIDTH;
    reference.height = LAYOUT_HEIGHT;
    reference.stillsMs.clear(); // the user's stills and video come from this run alone
    reference.videoFile.clear();
    const std::string csv = scratchFile("reference.csv");
    std::vector<std::string> args = jobArguments(reference, 0, 1);
    args.insert(args.begin(), executablePath());
    args.insert(args.end(), {"--bench-out", csv});
    std::vector<FrameFigures> frames;
    std::vector<double> empty;
    std::string error;
    const bool ok = runChild(args, "/dev/null") && readBenchCsv(csv, frames, empty, error);
    std::remove(csv.c_str());
    return ok ? frameMedians(frames, empty) : std::vector<double>{};
}

// The 1280x720 reference goes first, so the two runs never share the processor; then the
// bench (if any) watches start-up. Returns the exit code, 0 when the demo runs.
int startRun(Run& run)
{
    const CaptureOptions& options = run.options;
    const Clock::time_point referenceStart = Clock::now();
    if (options.bench && (options.width != LAYOUT_WIDTH || options.height != LAYOUT_HEIGHT))
        run.reference = referenceMedians(options);
    if (measures(options)) {
        run.bench = std::make_unique<Bench>(msSince(referenceStart));
        setFxProbe(run.bench.get());
    }
    puffPtsFx.setSquares(options.puffSquares);
    // The frames' framebuffer exists before the init pass, which measures the driver's point
    // sprites where they will be drawn.
    std::string refusal;
    const bool started = startDemo(showSchedule(), "w", CAPTURE_WINDOW, [&] {
        // The engine's notes on every file it loads would break the progress line.
        device->getLogger()->setLogLevel(ELL_WARNING);
        device->getVideoDriver()->OnResize(core::dimension2du(options.width, options.height));
        return run.frame.make(options.width, options.height, refusal);
    }, options.fromMs / 1000.0);
    if (!refusal.empty())
        std::fprintf(stderr, "jubilee-capture: %s\n", refusal.c_str());
    // The finished frame goes straight into the framebuffer it is read from.
    if (started)
        finishOffscreenInto(run.frame.plain());
    return started ? 0 : refusal.empty() ? 1 : 2;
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

// Frame `videoFrame` of the video goes to its segment's ffmpeg, started at the segment's first frame.
bool writeVideoFrame(Run& run, long videoFrame)
{
    const CaptureOptions& options = run.options;
    const int segment = static_cast<int>(videoFrame / videoSegmentFrames(options.fps));
    if (segment != run.segment) {
        if (run.segment >= 0 && !run.video.close()) {
            std::fprintf(stderr, "jubilee-capture: ffmpeg failed to write %s\n", videoSegment(options.videoFile, run.segment).c_str());
            return false;
        }
        run.segment = segment;
        if (!run.video.open(videoSegment(options.videoFile, segment), options)) {
            std::fprintf(stderr, "jubilee-capture: cannot start ffmpeg\n");
            return false;
        }
    }
    if (!run.video.write(run.rgb)) {
        std::fprintf(stderr, "jubilee-capture: ffmpeg stopped taking frames\n");
        return false;
    }
    return true;
}

// Reads the frame back and hands it to the still and/or the video it belongs to.
void keepFrame(Run& run, int timeMs, bool still, bool fixed)
{
    const CaptureOptions& options = run.options;
    run.frame.read(run.rgb, finishPassLoaded());
    if (still && !saveStill(run.rgb, options.width, options.height, options.outDir + "/" + stillName(timeMs))) {
        std::fprintf(stderr, "jubilee-capture: cannot write %s\n", stillName(timeMs).c_str());
        run.ok = false;
    }
    if (fixed && run.wantVideo && !writeVideoFrame(run, run.videoFrames - 1))
        run.ok = false;
}

void drawCaptureFrame(Run& run, int timeMs, bool still, bool fixed)
{
    const bool kept = still || (fixed && run.wantVideo);
    double readbackMs = 0;
    // The engine draws at the picture's size whatever the window's, into the bound framebuffer.
    video::IVideoDriver* driver = device->getVideoDriver();
    const core::dimension2du size(run.options.width, run.options.height);
    if (driver->getScreenSize() != size)
        driver->OnResize(size);
    run.frame.bind();
    if (run.bench) {
        run.bench->frameStarts(timeMs);
        drawFrame(timeMs);
        run.bench->wholeFrameStarts();
    }
    drawFrame(timeMs, [&] {
        if (!kept)
            return;
        const Clock::time_point start = Clock::now();
        keepFrame(run, timeMs, still, fixed);
        readbackMs = msSince(start);
    });
    if (run.bench)
        run.bench->frameEnds(readbackMs);
}

// Closes the video and measures the empty frame, while the demo still runs.
void finishRun(Run& run)
{
    const CaptureOptions& options = run.options;
    if (run.wantVideo) {
        if (run.segment >= 0 && !run.video.close()) {
            std::fprintf(stderr, "jubilee-capture: ffmpeg failed to write %s\n", options.videoFile.c_str());
            run.ok = false;
        }
        // A slice's segments are joined by the jobs' parent, with the other slices'.
        if (options.slices == 1 && run.segment >= 0
            && !joinVideoSegments(options.videoFile, run.segment + 1, options)) {
            std::fprintf(stderr, "jubilee-capture: ffmpeg failed to write %s\n", options.videoFile.c_str());
            run.ok = false;
        }
    }
    if (!run.bench)
        return;
    setFxProbe(nullptr);
    run.bench->measureEmptyFrames(120);
}

// The bench's table, CSV and plot, after the demo has stopped.
void reportBench(Run& run)
{
    const CaptureOptions& options = run.options;
    if (!run.bench)
        return;
    std::string error;
    if (!options.benchOut.empty() && !writeBenchCsv(options.benchOut, *run.bench, error))
        run.ok = false;
    if (!options.plotFile.empty() && !writeBenchPlot(options.plotFile, *run.bench, error))
        run.ok = false;
    if (!error.empty())
        std::fprintf(stderr, "jubilee-capture: %s\n", error.c_str());
    if (options.bench)
        printBenchTable(stdout, *run.bench, run.reference);
}

} // namespace

int runCapture(const CaptureOptions& options)
{
    prepareProcess();
    std::string why;
    if (!options.stillsMs.empty() && !prepareOutputFolder(options.outDir, why)) {
        std::fprintf(stderr, "jubilee-capture: %s\n", why.c_str());
        return 1;
    }
    if (!options.videoFile.empty() && !videoEncoderFound(why)) {
        std::fprintf(stderr, "jubilee-capture: %s\n", why.c_str());
        return 1;
    }
    // Timings want the machine to themselves; a slice is already one job. No more jobs than
    // there are shares: stills, or video segments.
    const long shares = options.videoFile.empty() ? keptFrameCount(options) : videoSegmentCount(options);
    const long jobs = std::min<long>(shares, options.jobs > 0 ? options.jobs : processorCount());
    if (!measures(options) && options.slices == 1 && jobs > 1)
        return runJobs(options, static_cast<int>(jobs));
    Run run(options);
    if (const int failed = startRun(run)) {
        setFxProbe(nullptr);
        run.frame.release();
        stopDemo();
        return failed;
    }
    FrameSlice slice{0, std::numeric_limits<long>::max()};
    if (options.slices > 1)
        slice = frameSlice(options, options.slice, options.slices);
    // A job tells its parent how far it is; a capture of its own shows it (a bench keeps quiet).
    JobReport report(options.reportTo);
    std::unique_ptr<CaptureProgress> progress;
    if (options.slices == 1 && !measures(options))
        progress = std::make_unique<CaptureProgress>(options);
    FrameSchedule schedule(options);
    int timeMs = 0;
    bool still = false, fixed = false;
    for (long index = 0; run.ok && index <= slice.last && schedule.next(timeMs, still, fixed); ++index) {
        run.videoFrames += fixed && run.wantVideo;
        if (index < slice.first)
            continue; // another job's
        if (!loopGoesOn())
            break;
        drawCaptureFrame(run, timeMs, still, fixed);
        if (!still && !(fixed && run.wantVideo))
            continue;
        report.framesDone(++run.framesDone);
        if (progress)
            progress->update(run.framesDone);
    }
    if (progress)
        progress->finish(run.framesDone);
    finishRun(run);
    run.frame.release();
    stopDemo();
    reportBench(run);
    if (run.ok && options.slices == 1)
        reportWrittenFiles(options);
    return run.ok ? 0 : 1;
}
