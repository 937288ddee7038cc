// The Windows build's stand-ins for the capture's Linux-only parts: the video (ffmpeg through
// a pipe to a spawned child) and the jobs (copies of this program spawned and waited for); the
// 1280x720 reference bench (a child run of this program) fails in platform/process_win32.cpp.
// A video is refused with one line; jobs become one run of the capture in this process.
#include <cstdio>

#include "capture/capture.h"
#include "capture/jobs.h"
#include "capture/video_pipe.h"

bool VideoPipe::open(const std::string&, int, int, int)
{
    std::fprintf(stderr, "jubilee-capture: --video is Linux-only\n");
    return false;
}

bool VideoPipe::write(const std::vector<unsigned char>&)
{
    return false;
}

bool VideoPipe::close()
{
    return true;
}

std::string videoSegment(const std::string& file, int index)
{
    return file + "." + std::to_string(index);
}

bool joinVideoSegments(const std::string&, int, double)
{
    return false;
}

int runJobs(const CaptureOptions& options, int)
{
    CaptureOptions one = options;
    one.jobs = 1;
    return runCapture(one);
}
