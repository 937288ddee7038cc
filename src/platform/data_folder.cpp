// Changes into the executable's folder when data/ lies there and not here.
#include "platform/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {
bool isFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}

void enterDataFolder()
{
    if (isFolder("data"))
        return;
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return;
    std::string folder(exe, static_cast<size_t>(n));
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        return;
    folder.resize(slash == 0 ? 1 : slash);
    if (isFolder(folder + "/data"))
        (void)!chdir(folder.c_str());
}
