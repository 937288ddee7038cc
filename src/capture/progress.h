// A capture's progress on standard error, for the whole capture across all its jobs: frames
// done of frames asked, the demo time drawn, the speed against real time and the time left. On
// a terminal one line is rewritten in place; otherwise a plain line now and then. At the end,
// one line per file written. Jobs tell their parent how far they are through a small file.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

struct CaptureOptions;

// The progress line: "1234/11701 frames, 20.6 of 195.0 s, 1.80x real time, 1:23 left" (no
// speed or time left before the first frame). `demoSeconds` is what the done frames cover of
// `demoTotal`; with no `demoTotal` (stills alone) frames and time left only.
std::string progressLine(long done, long asked, double demoSeconds, double demoTotal, double wallSeconds);

class CaptureProgress {
public:
    // `asked`: the capture's kept frames (keptFrameCount); the demo time they span from --from
    // to --until or the end.
    explicit CaptureProgress(const CaptureOptions& options);
    // `done` frames are finished (all jobs together): shows it when due.
    void update(long done);
    // The last line, finished with a newline.
    void finish(long done);

private:
    void show(long done);

    long asked;
    double span; // seconds of demo time the capture covers
    bool terminal;
    std::chrono::steady_clock::time_point start, lastShown;
    long lastDone = -1;
};

// A job's report of its frames done, to the file its parent reads (--report-to).
class JobReport {
public:
    explicit JobReport(const std::string& file);
    ~JobReport();
    void framesDone(long done);

private:
    FILE* out = nullptr;
};
// The frames a job has reported done in `file` (0 while it has written nothing).
long readJobReport(const std::string& file);

// One line per file the capture wrote: each still (path, size, time) and the video (path, size,
// duration, frames); files that are not there are left out.
void reportWrittenFiles(const CaptureOptions& options);
