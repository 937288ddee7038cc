// The Win32 side of platform/process.h: GetProcessTimes for the process's start, the process
// memory counters for its peak, wglGetProcAddress for GL entry points. No child processes: the
// capture's video and jobs, which need them, are Linux-only, so starting one fails.
#include "platform/process.h"

#include <io.h>
#include <windows.h>
#include <psapi.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

void ignoreBrokenPipes()
{
    // Windows has no SIGPIPE: a write to a closed pipe already fails with an error.
}

int processorCount()
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}

std::string executablePath()
{
    char path[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    if (n == 0 || n >= sizeof path)
        return std::string();
    std::string text(path, n);
    for (char& c : text) // the rest of the program splits paths at '/', which Windows also takes
        if (c == '\\')
            c = '/';
    return text;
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

bool runChild(const std::vector<std::string>&, const std::string&)
{
    return false;
}

std::string scratchFile(const std::string& what)
{
    return "jubilee-capture-" + what;
}
