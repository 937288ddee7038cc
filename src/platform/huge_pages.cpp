// Restarting once with glibc's huge-page tunable: see huge_pages.h.
#include "platform/huge_pages.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {
const char* const HUGE_PAGES = "glibc.malloc.hugetlb";
}

std::string tunablesWithHugePages(const char* present)
{
    const std::string setting = std::string(HUGE_PAGES) + "=1";
    if (!present || !*present)
        return setting;
    if (std::strstr(present, HUGE_PAGES))
        return "";
    return std::string(present) + ":" + setting;
}

void restartWithHugePages(char** argv)
{
    const std::string tunables = tunablesWithHugePages(std::getenv("GLIBC_TUNABLES"));
    if (tunables.empty() || !argv || !argv[0])
        return;
    // The program's own file by its real name, so the process keeps its name ("exe" otherwise).
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path - 1)
        return;
    path[length] = '\0';
    if (setenv("GLIBC_TUNABLES", tunables.c_str(), 1) != 0)
        return;
    execv(path, argv);
    // Not restarted: the program runs on with its pages as they are.
}
