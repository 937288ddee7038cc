// The parent of a --jobs capture: the jobs' command lines, their start and end, and the join
// of their video slices (ffmpeg's concat demuxer, streams copied) with the music muxed in.
#include "capture/jobs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture/video_pipe.h"
#include "platform/quit_signals.h"

extern char** environ;

namespace {

struct Job {
    pid_t pid = -1;
    std::string errorsFile; // empty: it writes to our standard error
};

std::string seconds(int ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d.%03d", ms / 1000, ms % 1000);
    return text;
}

// This program's arguments for job k of n.
std::vector<std::string> jobArgs(const CaptureOptions& options, int k, int n)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    self[length > 0 ? length : 0] = '\0';
    std::vector<std::string> args = {self, "--fps", std::to_string(options.fps), "--size",
        std::to_string(options.width) + "x" + std::to_string(options.height), "--out", options.outDir, "--slice",
        std::to_string(k) + "/" + std::to_string(n)};
    if (!options.stillsMs.empty()) {
        std::string list;
        for (int ms : options.stillsMs)
            list += (list.empty() ? "" : ",") + seconds(ms);
        args.insert(args.end(), {"--frames", list});
    }
    if (options.untilMs >= 0)
        args.insert(args.end(), {"--until", seconds(options.untilMs)});
    if (!options.videoFile.empty())
        args.insert(args.end(), {"--video", options.videoFile});
    if (options.puffSquares)
        args.push_back("--puff-squares");
    return args;
}

bool startJob(Job& job, std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!job.errorsFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, job.errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int rc = posix_spawn(&job.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0;
}

// The job's exit code (1 when it died by a signal). SIGINT or SIGTERM to this process is passed
// on, so each job closes its files as a single capture would.
int waitJob(const Job& job)
{
    int status = 0;
    while (job.pid > 0 && waitpid(job.pid, &status, 0) != job.pid) {
        if (errno != EINTR)
            return 1;
        if (quitSignalled())
            kill(job.pid, SIGTERM);
    }
    return job.pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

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
    const std::string scratch = "/tmp/jubilee-capture-" + std::to_string(getpid());
    int code = 0;
    for (int k = 0; k < count; ++k) {
        Job& job = jobs[k];
        if (k > 0)
            job.errorsFile = scratch + "-job" + std::to_string(k) + ".txt";
        if (!startJob(job, jobArgs(options, k, count))) {
            std::fprintf(stderr, "jubilee-capture: cannot start job %d\n", k);
            code = 1;
        }
    }
    for (Job& job : jobs) {
        const int exit = waitJob(job);
        if (exit != 0 && code == 0) {
            code = exit;
            if (!job.errorsFile.empty())
                passOnErrors(job.errorsFile);
        }
        if (!job.errorsFile.empty())
            std::remove(job.errorsFile.c_str());
    }
    if (code == 0 && !options.videoFile.empty()
        && !joinVideoSegments(options.videoFile, static_cast<int>(videoSegmentCount(options)))) {
        std::fprintf(stderr, "jubilee-capture: ffmpeg failed to join the segments of %s\n", options.videoFile.c_str());
        code = 1;
    }
    return code;
}
