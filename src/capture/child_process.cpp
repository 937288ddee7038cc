// Child processes through posix_spawn (the jobs, ffmpeg, the reference bench). A spawn, unlike
// fork, does not copy the GL driver's threads and memory map.
#include "capture/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <system_error>

#include "platform/quit_signals.h"

extern char** environ;

pid_t startChild(const std::vector<std::string>& args, const ChildStreams& streams)
{
    // An empty list has no program name to pass as argv[0], so it counts as a failed start.
    if (args.empty())
        return -1;
    // posix_spawnp wants writable char pointers, so they point into this copy. The copy must not
    // be resized or destroyed before the spawn.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (streams.input >= 0)
        posix_spawn_file_actions_adddup2(&actions, streams.input, 0);
    // A child that kept the write end of its own input pipe would never see the end of that input.
    if (streams.closeInChild >= 0)
        posix_spawn_file_actions_addclose(&actions, streams.closeInChild);
    if (!streams.errorsFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, streams.errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = -1;
    // The error comes back as the return value, not through errno; 0 means `child` holds an id.
    const int rc = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? child : -1;
}

int waitChild(pid_t child)
{
    int status = 0;
    // An id of 0 or less skips the loop, because waitpid(-1) would wait for any child at all.
    // EINTR means a signal cut the wait short, so the wait is taken up again, after passing on a
    // quit.
    while (child > 0 && waitpid(child, &status, 0) != child) {
        if (errno != EINTR)
            return 1;
        if (quitSignalled())
            kill(child, SIGTERM);
    }
    return child > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

bool childEnded(pid_t child, int& exitCode)
{
    // A child that never started counts as ended with code 1, so a polling caller stops, and kill
    // is never given -1, which would signal every process it may.
    if (child <= 0) {
        exitCode = 1;
        return true;
    }
    if (quitSignalled())
        kill(child, SIGTERM);
    int status = 0;
    const pid_t ended = waitpid(child, &status, WNOHANG);
    // 0 means still running; an interrupted call is left to the next poll.
    if (ended == 0 || (ended < 0 && errno == EINTR))
        return false;
    exitCode = ended == child && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    return true;
}

bool runChild(const std::vector<std::string>& args, const ChildStreams& streams)
{
    const pid_t child = startChild(args, streams);
    return child > 0 && waitChild(child) == 0;
}

std::string scratchFile(const std::string& what)
{
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        folder = "/tmp";
    // Only the name is built, no file is created. The same `what` gives the same path again within
    // one process, so files in use together need different ones.
    return (folder / ("jubilee-capture-" + std::to_string(getpid()) + "-" + what)).string();
}

