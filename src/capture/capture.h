// jubilee-capture: the demo on a fixed-step clock, for stills, videos and timings.
// Frame k is drawn at demo time k * 1000 / fps ms; requested still times are drawn as extra
// frames between them, so every effect sees the same frames it would see at that rate.
// Pictures are --size pixels (1280x720 by default), drawn at that size, not scaled; a size the
// driver cannot make ends the run with exit code 2.
#pragma once

#include <string>
#include <vector>

#include "text/layout_area.h"

struct CaptureOptions {
    int fps = 60;
    std::vector<int> stillsMs; // sorted, unique
    std::string outDir = ".";
    std::string videoFile;
    int untilMs = -1; // -1: to the demo's end
    bool bench = false;
    int width = LAYOUT_WIDTH, height = LAYOUT_HEIGHT; // the picture's size in pixels (--size WxH)
};

// The largest side --size accepts (8K and a little more): a multisampled 8192x8192 picture
// already takes about 2 GiB under a software driver. The driver may still refuse a smaller one.
constexpr int MAX_SIZE_SIDE = 8192;

// Reads "WxH" (two whole numbers from 16 to MAX_SIZE_SIDE); false on anything else.
bool parseSize(const std::string& text, int& width, int& height);

// Parses the command line. False with a one-line `error` on unusable arguments.
bool parseCaptureOptions(int argc, char** argv, CaptureOptions& options, std::string& error);

// Makes `folder` and any missing parents, and checks that files can be written in it. False
// with a one-line `error` naming the folder and the reason.
bool prepareOutputFolder(const std::string& folder, std::string& error);

// The file name of a still at `timeMs`: seconds with three decimals, zero-padded ("005.309.png").
std::string stillName(int timeMs);

// Walks the capture's frame times in order: the fixed-rate frames merged with the stills.
class FrameSchedule {
public:
    explicit FrameSchedule(const CaptureOptions& options);
    // The next frame's time, and whether it is a still and/or a fixed-rate (video) frame.
    // False when the schedule is over (past --until, or past the last still when only stills
    // are wanted).
    bool next(int& timeMs, bool& still, bool& fixed);

private:
    const CaptureOptions& options;
    long long k = 0;
    size_t nextStill = 0;
    bool stillsOnly;
};

// Runs the capture; returns the process exit code.
int runCapture(const CaptureOptions& options);
