// The Win32 side of platform/process.h: GetProcessTimes for the process's start, the process
// memory counters for its peak, wglGetProcAddress for GL entry points. Its own path is read
// wide and given as UTF-8. No child processes: the capture's video and jobs, which need them,
// are Linux-only, so starting one fails.
#include "platform/process.h"

#include <io.h>
#include <windows.h>
#include <psapi.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/utf8_win32.h"

namespace {
double fileTimeMs(const FILETIME& t)
{
    ULARGE_INTEGER value;
    value.LowPart = t.dwLowDateTime;
    value.HighPart = t.dwHighDateTime;
    return static_cast<double>(value.QuadPart) / 10000.0; // 100 ns units
}
}

void setEnvironmentDefault(const char* name, const char* value)
{
    if (!std::getenv(name))
        _putenv_s(name, value);
}

void useStartingConsole()
{
    const auto redirected = [](DWORD stream) {
        const HANDLE handle = GetStdHandle(stream);
        return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
    };
    const bool outRedirected = redirected(STD_OUTPUT_HANDLE);
    const bool errorsRedirected = redirected(STD_ERROR_HANDLE);
    if ((outRedirected && errorsRedirected) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!outRedirected)
        (void)!std::freopen("CONOUT$", "w", stdout);
    if (!errorsRedirected)
        (void)!std::freopen("CONOUT$", "w", stderr);
}

void ignoreBrokenPipes()
{
    // Windows has no SIGPIPE: a write to a closed pipe already fails with an error.
}

bool errorsGoToTerminal()
{
    return _isatty(_fileno(stderr)) != 0;
}

int processorCount()
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}

std::string executablePath()
{
    wchar_t path[32768]; // the longest path Windows has
    const DWORD n = GetModuleFileNameW(nullptr, path, sizeof path / sizeof path[0]);
    if (n == 0 || n >= sizeof path / sizeof path[0])
        return std::string();
    return programPathOf(path, static_cast<int>(n));
}

double msSinceProcessStart()
{
    FILETIME created, exited, kernel, user, now;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return -1;
    GetSystemTimeAsFileTime(&now);
    return fileTimeMs(now) - fileTimeMs(created);
}

double peakResidentMiB()
{
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

double residentMiB()
{
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
}

void returnFreedMemory()
{
}

void* glProcAddress(const char* name)
{
    return reinterpret_cast<void*>(wglGetProcAddress(name));
}

bool canWriteInFolder(const std::string& folder, std::string& reason)
{
    // Windows' folders have no search permission to check.
    if (_access(folder.c_str(), 2) == 0)
        return true;
    reason = std::strerror(errno);
    return false;
}

ChildId startChild(const std::vector<std::string>&, const std::string&)
{
    return -1;
}

ChildId startChildReading(const std::vector<std::string>&, FILE*& input)
{
    input = nullptr;
    return -1;
}

int waitChild(ChildId)
{
    return 1;
}

bool programOnPath(const std::string&)
{
    return false; // no child processes here
}

bool childEnded(ChildId, int& exitCode)
{
    exitCode = 1;
    return true;
}

bool runChild(const std::vector<std::string>&, const std::string&)
{
    return false;
}

std::string scratchFile(const std::string& what)
{
    return "jubilee-capture-" + what;
}
