// The parent of a --jobs capture: the jobs' start and end, and the join of their video slices
// (ffmpeg's concat demuxer, streams copied) with the music muxed in.
#include "capture/jobs.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <string>
#include <vector>

#include "capture/progress.h"
#include "capture/video_pipe.h"
#include "platform/process.h"

namespace {

struct Job {
    ChildId pid = -1;
    bool ended = false;
    std::string errorsFile; // its reports, passed on when it fails
    std::string reportFile; // its frames done (--report-to)
};

void passOnErrors(const std::string& file)
{
    FILE* f = std::fopen(file.c_str(), "r");
    if (!f)
        return;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        std::fwrite(buffer, 1, n, stderr);
    std::fclose(f);
}

// Waits for every job, showing the frames they have done together; returns the exit code (the
// first failing job's, or `code`), and removes the jobs' files.
int waitForJobs(std::vector<Job>& jobs, const CaptureOptions& options, int code)
{
    CaptureProgress progress(options);
    for (size_t ended = 0; ended < jobs.size();) {
        long done = 0;
        for (Job& job : jobs) {
            int exit = 0;
            if (!job.ended && childEnded(job.pid, exit)) {
                job.ended = true;
                ++ended;
                if (exit != 0 && code == 0) {
                    code = exit;
                    passOnErrors(job.errorsFile);
                }
            }
            done += readJobReport(job.reportFile);
        }
        progress.update(done);
        if (ended < jobs.size())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        else
            progress.finish(done);
    }
    for (Job& job : jobs) {
        std::remove(job.errorsFile.c_str());
        std::remove(job.reportFile.c_str());
    }
    return code;
}

} // namespace

int runJobs(const CaptureOptions& options, int count)
{
    std::vector<Job> jobs(count);
    int code = 0;
    for (int k = 0; k < count; ++k) {
        Job& job = jobs[k];
        job.errorsFile = scratchFile("job" + std::to_string(k) + ".txt");
        job.reportFile = scratchFile("job" + std::to_string(k) + "-done.txt");
        CaptureOptions given = options;
        given.reportTo = job.reportFile;
        std::vector<std::string> args = jobArguments(given, k, count);
        args.insert(args.begin(), executablePath());
        job.pid = startChild(args, job.errorsFile);
        if (job.pid <= 0) {
            std::fprintf(stderr, "jubilee-capture: cannot start job %d\n", k);
            code = 1;
        }
    }
    code = waitForJobs(jobs, options, code);
    const int segments = static_cast<int>(videoSegmentCount(options));
    if (code == 0 && !options.videoFile.empty() && !joinVideoSegments(options.videoFile, segments, options)) {
        std::fprintf(stderr, "jubilee-capture: ffmpeg failed to join the segments of %s\n", options.videoFile.c_str());
        code = 1;
    }
    if (code == 0)
        reportWrittenFiles(options);
    return code;
}
