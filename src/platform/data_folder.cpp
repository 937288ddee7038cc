// The data folder search and the change into the folder found (see data_folder.h).
#include "platform/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

bool isFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder part of a path: "/usr/games/jubilee" gives "/usr/games", "/jubilee" gives "/",
// a bare name gives ".".
std::string parentOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string joined(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string realExecutablePath()
{
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    return n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
}

std::string currentFolder()
{
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string(".");
}

} // namespace

DataSearch findDataFolder(const std::string& workingFolder, const std::string& executable)
{
    std::vector<std::string> candidates = {workingFolder};
    if (!executable.empty()) {
        const std::string exeFolder = parentOf(executable);
        candidates.push_back(exeFolder);
        // Taken textually, so that the message names the folder itself rather than "games/..".
        const std::string prefix = exeFolder == "/" ? "/" : parentOf(exeFolder);
        candidates.push_back(joined(joined(prefix, "share"), "jubilee"));
    }
    DataSearch search;
    for (const std::string& folder : candidates) {
        const std::string data = joined(folder, "data");
        if (std::find(search.looked.begin(), search.looked.end(), data) != search.looked.end())
            continue;
        search.looked.push_back(data);
        if (isFolder(data)) {
            search.found = folder;
            break;
        }
    }
    return search;
}

std::string dataNotFoundMessage(const DataSearch& search)
{
    std::string text = "The demo's data folder was not found. Looked for:";
    for (const std::string& place : search.looked)
        text += "\n  " + place;
    text += "\nReinstall jubilee, or start it beside its data folder.";
    return text;
}

bool enterDataFolder(std::string& message)
{
    const DataSearch search = findDataFolder(currentFolder(), realExecutablePath());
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
