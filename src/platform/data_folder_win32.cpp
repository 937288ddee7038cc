// The Win32 side of enterDataFolder (see data_folder.h): the program's own folder first (an
// unpacked archive started from Explorer has some other working folder), then the working one.
#include "platform/data_folder.h"

#include <windows.h>

#include "platform/process.h"

namespace {
std::string currentFolder()
{
    char cwd[MAX_PATH * 4];
    const DWORD n = GetCurrentDirectoryA(sizeof cwd, cwd);
    if (n == 0 || n >= sizeof cwd)
        return ".";
    std::string text(cwd, n);
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}
}

bool enterDataFolder(std::string& message)
{
    std::vector<std::string> candidates;
    const std::string exe = executablePath();
    if (!exe.empty())
        candidates.push_back(parentOf(exe));
    candidates.push_back(currentFolder());
    const DataSearch search = searchDataFolders(candidates);
    if (search.found.empty()) {
        message = dataNotFoundMessage(search);
        return false;
    }
    if (!SetCurrentDirectoryA(search.found.c_str())) {
        message = "Cannot enter the data folder's parent " + search.found;
        return false;
    }
    return true;
}
