// The POSIX and Linux side of platform/process.h: /proc for the process's start and its own
// path, getrusage for peak memory, glXGetProcAddress for GL entry points, posix_spawn for
// children (a spawn, unlike fork, does not copy the GL driver's threads and memory map).
#include "platform/process.h"

#include <GL/glx.h>
#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/quit_signals.h"

// Answers questions about the running process from /proc, sysconf and getrusage, and starts other
// programs as children. Starts go through spawnChild, which is told by a ChildStreams what becomes
// of the child's input and errors. The id it gives belongs to waitChild or childEnded, which
// collect the child and turn its status into an exit code. Both read the quit flag, so
// installQuitSignals must have run for a quit to reach the child.
extern char** environ;

namespace {

// Where a child's standard streams go; by default it shares this process's.
struct ChildStreams {
    int input = -1;           // a descriptor that becomes the child's standard input
    // A child that kept the writing end of its own input pipe would never see the end of that
    // input.
    int closeInChild = -1;    // a descriptor the child must not hold (the pipe's other end)
    std::string errorsFile;   // a file that takes the child's standard error ("/dev/null" to drop it)
};

ChildId spawnChild(const std::vector<std::string>& args, const ChildStreams& streams)
{
    if (args.empty())
        return -1;
    // posix_spawnp wants writable char pointers. argv points into these copies, so `copy` must
    // stay unchanged until the spawn returns.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries these actions out in the order they are added, before the program starts.
    if (streams.input >= 0)
        posix_spawn_file_actions_adddup2(&actions, streams.input, 0);
    if (streams.closeInChild >= 0)
        posix_spawn_file_actions_addclose(&actions, streams.closeInChild);
    if (!streams.errorsFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, streams.errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = -1;
    const int rc = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? child : -1;
}

} // namespace

void setEnvironmentDefault(const char* name, const char* value)
{
    setenv(name, value, 0);
}

void useStartingConsole()
{
    // A program started from a terminal already writes to it.
}

void ignoreBrokenPipes()
{
    // An ignored signal stays ignored in spawned programs, so children started after this call
    // inherit it.
    std::signal(SIGPIPE, SIG_IGN);
}

bool errorsGoToTerminal()
{
    return isatty(STDERR_FILENO) != 0;
}

int processorCount()
{
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

std::string executablePath()
{
    char exe[4096];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    return n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
}

double msSinceProcessStart()
{
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f)
        return -1;
    char buf[1024];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    // The command name stands in parentheses and may itself hold spaces or a ')', as in "12 (a) b)
    // S 1": only the last ')' surely ends it. Two characters on is the state field.
    const char* p = std::strrchr(buf, ')');
    unsigned long long startTicks = 0;
    // Fields after the command name: state is field 3, starttime field 22.
    if (!p || std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu", &startTicks) != 1)
        return -1;
    timespec now;
    // Start times count from boot with suspended time included, as this clock does. With 100 ticks
    // a second, 5000 ticks are 50000 ms; a clock at 50.25 s then gives 250 ms.
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double startMs = 1000.0 * static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6 - startMs;
}

double peakResidentMiB()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB.
    return usage.ru_maxrss / 1024.0;
}

double residentMiB()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    double kib = 0;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            // strtod skips the blanks and stops at the unit: "VmRSS: 2048 kB" gives 2048, returned
            // as 2 MiB.
            kib = std::strtod(line + 6, nullptr);
            break;
        }
    }
    std::fclose(status);
    return kib / 1024.0;
}

void returnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void* glProcAddress(const char* name)
{
    return reinterpret_cast<void*>(glXGetProcAddress(reinterpret_cast<const GLubyte*>(name)));
}

bool canWriteInFolder(const std::string& folder, std::string& reason)
{
    if (access(folder.c_str(), W_OK | X_OK) == 0)
        return true;
    reason = std::strerror(errno);
    return false;
}

ChildId startChild(const std::vector<std::string>& args, const std::string& errorsFile)
{
    return spawnChild(args, {-1, -1, errorsFile});
}

ChildId startChildReading(const std::vector<std::string>& args, FILE*& input)
{
    input = nullptr;
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const ChildId child = spawnChild(args, {fds[0], fds[1], ""});
    // With the parent's reading end closed, a write after the child has ended fails instead of
    // filling a pipe nobody reads.
    close(fds[0]);
    if (child <= 0) {
        close(fds[1]);
        return -1;
    }
    // The FILE now owns the descriptor: fclose flushes it and gives the child its end of input.
    input = fdopen(fds[1], "wb");
    return child;
}

int waitChild(ChildId child)
{
    int status = 0;
    // A signal can interrupt the wait with EINTR. The loop then passes on a quit and waits again,
    // so the child's own exit code is still collected.
    while (child > 0 && waitpid(static_cast<pid_t>(child), &status, 0) != child) {
        if (errno != EINTR)
            return 1;
        if (quitSignalled())
            kill(static_cast<pid_t>(child), SIGTERM);
    }
    return child > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

bool programOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "";
    // An empty entry means the working folder. "/bin:" has size 5: the first round takes "/bin"
    // and sets `from` to 5, which `<=` still admits, giving "."; then 6 ends the loop.
    for (size_t from = 0; from <= folders.size();) {
        size_t colon = folders.find(':', from);
        if (colon == std::string::npos)
            colon = folders.size();
        const std::string folder = colon > from ? folders.substr(from, colon - from) : ".";
        if (access((folder + "/" + name).c_str(), X_OK) == 0)
            return true;
        from = colon + 1;
    }
    return false;
}

bool childEnded(ChildId child, int& exitCode)
{
    if (child <= 0) {
        exitCode = 1;
        return true;
    }
    // Once a quit is flagged, each further poll sends SIGTERM again. After this function has
    // returned true for a child, its id may be reused by the system and must not be passed here
    // again.
    if (quitSignalled())
        kill(static_cast<pid_t>(child), SIGTERM);
    int status = 0;
    const pid_t ended = waitpid(static_cast<pid_t>(child), &status, WNOHANG);
    // Zero means still running, and an interrupted call is left to the next poll. Other failures
    // count as ended, with code 1.
    if (ended == 0 || (ended < 0 && errno == EINTR))
        return false;
    exitCode = ended == child && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    return true;
}

bool runChild(const std::vector<std::string>& args, const std::string& errorsFile)
{
    const ChildId child = startChild(args, errorsFile);
    return child > 0 && waitChild(child) == 0;
}

std::string scratchFile(const std::string& what)
{
    std::error_code error;
    // The error_code overload reports an unusable temporary folder without throwing.
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        folder = "/tmp";
    return (folder / ("jubilee-capture-" + std::to_string(getpid()) + "-" + what)).string();
}
