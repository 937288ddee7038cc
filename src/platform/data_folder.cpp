// The data folder search (see data_folder.h), the same on every system; the change into the
// folder found is in data_folder_posix.cpp and data_folder_win32.cpp.
#include "platform/data_folder.h"

#include <algorithm>

namespace {

// The root already ends in its slash, so "/" and "data" give "/data" rather than "//data".
std::string joined(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

} // namespace

std::string parentOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // A slash at index 0 is the root itself; cutting there would leave an empty string.
    return slash == 0 ? "/" : path.substr(0, slash);
}

DataSearch findDataFolder(const std::string& workingFolder, const std::string& executable)
{
    std::vector<std::string> candidates = {workingFolder};
    // With no known executable path, the working folder is the only candidate.
    if (!executable.empty()) {
        const std::string exeFolder = parentOf(executable);
        candidates.push_back(exeFolder);
        // Taken textually, so that the message names the folder itself rather than "games/..".
        const std::string prefix = exeFolder == "/" ? "/" : parentOf(exeFolder);
        candidates.push_back(joined(joined(prefix, "share"), "jubilee"));
    }
    return searchDataFolders(candidates);
}

DataSearch searchDataFolders(const std::vector<std::string>& candidates)
{
    DataSearch search;
    for (const std::string& folder : candidates) {
        const std::string data = joined(folder, "data");
        // Compared as text: started from its own folder, the program lists that place once, but
        // two spellings of one folder are both tried.
        if (std::find(search.looked.begin(), search.looked.end(), data) != search.looked.end())
            continue;
        search.looked.push_back(data);
        if (isFolder(data)) {
            // Holds the parent, not data/ itself, because the caller enters it and then opens
            // "data/..." paths.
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
