// jubilee-capture: the demo on a fixed-step clock, for stills, videos and timings, at --size
// pixels. Frame k is drawn at demo time k * 1000 / fps ms, stills at their own times. Every
// effect is a function of the time it is given, so a capture of stills alone draws only them,
// a capture may start anywhere (--from), and any share of its frames can be drawn by a process
// of its own with nothing drawn before.
#pragma once

#include <string>
#include <vector>

#include "core/command_docs.h"
#include "text/layout_area.h"

struct CaptureOptions {
    int fps = 60;
    std::vector<int> stillsMs; // sorted, unique
    std::string outDir = ".";
    std::string videoFile;
    int fromMs = 0;   // --from: no frame before this demo time
    int untilMs = -1; // -1: to the demo's end
    bool bench = false;
    std::string benchOut; // --bench-out: per-frame figures as CSV
    std::string plotFile; // --plot: frame time over the show as SVG
    bool puffSquares = false; // --puff-squares: each puff on its whole texture square
    int jobs = 0;              // --jobs N: processes sharing the frames; 0: one per core
    int slice = 0, slices = 1; // --slice K/N (between jobs): this process keeps slice K of N
    int width = LAYOUT_WIDTH, height = LAYOUT_HEIGHT; // the picture's size in pixels (--size WxH)
};

// The largest side --size accepts (8K and a little more): a multisampled 8192x8192 picture
// already takes about 2 GiB under a software driver. The driver may still refuse a smaller one.
constexpr int MAX_SIZE_SIDE = 8192;

// Reads "WxH" (two whole numbers from 16 to MAX_SIZE_SIDE); false on anything else.
bool parseSize(const std::string& text, int& width, int& height);

// Parses the command line. False with a one-line `error` on unusable arguments. An option with
// a value may also be written "--name=value".
bool parseCaptureOptions(int argc, char** argv, CaptureOptions& options, std::string& error);

// jubilee's command line: the options it shares with the capture (--from T), read by the same
// rows with the same rules and messages, go to `fromMs`; every other argument goes to `rest`,
// in order. False with a one-line `error` (as parseCaptureOptions words it) on an unusable one.
bool parseShowOptions(int argc, char** argv, int& fromMs, std::vector<std::string>& rest, std::string& error);

// The usage lines, and the whole --help text (usage first): every option, from the same table
// the parser reads.
std::string captureUsage();
std::string captureHelp();

// The names of all options ("--fps" ...), in the help's order.
std::vector<std::string> captureOptionNames();
// Every option with its value's name and help, in the help's order (for the documents).
std::vector<OptionDoc> captureOptionDocs();

// The arguments (program name excluded) that make job k of n of a --jobs capture: the options
// that decide what it draws and where it goes, and --slice K/N. Parsed, they give back
// `options` with that slice, less the bench's and --jobs.
std::vector<std::string> jobArguments(const CaptureOptions& options, int k, int n);

// Makes `folder` and any missing parents, and checks that files can be written in it. False
// with a one-line `error` naming the folder and the reason.
bool prepareOutputFolder(const std::string& folder, std::string& error);

// The file name of a still at `timeMs`: seconds with three decimals, zero-padded ("005.309.png").
std::string stillName(int timeMs);

// Walks the capture's frame times in order from --from: the fixed-rate frames merged with the
// stills. A capture of stills alone (no video, nothing measured) has no fixed-rate frames.
class FrameSchedule {
public:
    explicit FrameSchedule(const CaptureOptions& options);
    // The next frame's time, and whether it is a still and/or a fixed-rate (video) frame.
    // False when the schedule is over (past --until, or past the last still when only stills
    // are wanted).
    bool next(int& timeMs, bool& still, bool& fixed);

private:
    const CaptureOptions& options;
    long long k;
    size_t nextStill = 0;
    bool stillsOnly;
};

// The demo time of the video's first frame, in seconds (the first k/fps at or after --from):
// where its music starts.
double videoStartSeconds(const CaptureOptions& options);

// Whether the run measures (--bench, --bench-out or --plot).
bool measures(const CaptureOptions& options);

// The frames one process of a capture draws, as indexes into the frame schedule: those from
// `first` to `last`; the frames before `first` are not drawn at all. Slice k of n holds its
// share of the kept frames (stills, and video frames): each is in exactly one slice. With a
// video, slices hold whole segments and the stills among their frames.
struct FrameSlice {
    long first = 0;
    long last = -1; // none
};
FrameSlice frameSlice(const CaptureOptions& options, int k, int n);

// The number of frames the capture keeps (stills and video frames) up to the demo's end, and
// of its video frames alone.
long keptFrameCount(const CaptureOptions& options);
long videoFrameCount(const CaptureOptions& options);

// A video is made of segments of this many seconds of frames, each encoded on its own, then
// joined; jobs share whole segments, so any number of jobs makes the very same file.
constexpr int VIDEO_SEGMENT_SECONDS = 5;
long videoSegmentCount(const CaptureOptions& options);

// Runs the capture; returns the process exit code.
int runCapture(const CaptureOptions& options);
