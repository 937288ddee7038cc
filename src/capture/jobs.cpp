// The parent of a --jobs capture: the jobs' start and end, and the join of their video slices
// (ffmpeg's concat demuxer, streams copied) with the music muxed in.
#include "capture/jobs.h"

#include <cstdio>
#include <string>
#include <vector>

#include "capture/video_pipe.h"
#include "platform/process.h"

namespace {

struct Job {
    ChildId pid = -1;
    std::string errorsFile; // empty: it writes to our standard error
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

} // namespace

int runJobs(const CaptureOptions& options, int count)
{
    std::vector<Job> jobs(count);
    int code = 0;
    for (int k = 0; k < count; ++k) {
        Job& job = jobs[k];
        if (k > 0)
            job.errorsFile = scratchFile("job" + std::to_string(k) + ".txt");
        std::vector<std::string> args = jobArguments(options, k, count);
        args.insert(args.begin(), executablePath());
        job.pid = startChild(args, job.errorsFile);
        if (job.pid <= 0) {
            std::fprintf(stderr, "jubilee-capture: cannot start job %d\n", k);
            code = 1;
        }
    }
    for (Job& job : jobs) {
        const int exit = waitChild(job.pid);
        if (exit != 0 && code == 0) {
            code = exit;
            if (!job.errorsFile.empty())
                passOnErrors(job.errorsFile);
        }
        if (!job.errorsFile.empty())
            std::remove(job.errorsFile.c_str());
    }
    const int segments = static_cast<int>(videoSegmentCount(options));
    if (code == 0 && !options.videoFile.empty()
        && !joinVideoSegments(options.videoFile, segments, videoStartSeconds(options))) {
        std::fprintf(stderr, "jubilee-capture: ffmpeg failed to join the segments of %s\n", options.videoFile.c_str());
        code = 1;
    }
    return code;
}
