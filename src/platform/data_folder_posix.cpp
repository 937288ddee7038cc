// The POSIX side of enterDataFolder (see data_folder.h): search from getcwd and the program's
// real path, then chdir into the folder found.
#include "platform/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/process.h"

namespace {
std::string currentFolder()
{
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string(".");
}
}

bool isFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool enterDataFolder(std::string& message)
{
    const DataSearch search = findDataFolder(currentFolder(), executablePath());
    if (search.found.empty()) {
        message = dataNotFoundMessage(search);
        return false;
    }
    if (chdir(search.found.c_str()) != 0) {
        message = "Cannot enter the data folder's parent " + search.found;
        return false;
    }
    return true;
}
