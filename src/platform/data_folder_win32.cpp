// The Win32 side of enterDataFolder (see data_folder.h): the program's own folder first (an
// unpacked archive started from Explorer has some other working folder), then the working one.
// Paths are read and set through the wide calls, UTF-8 inside.
#include "platform/data_folder.h"

#include <windows.h>

#include "platform/process.h"
#include "platform/utf8_win32.h"

namespace {
std::string currentFolder()
{
    wchar_t cwd[32768];
    const DWORD n = GetCurrentDirectoryW(sizeof cwd / sizeof cwd[0], cwd);
    if (n == 0 || n >= sizeof cwd / sizeof cwd[0])
        return ".";
    return programPathOf(cwd, static_cast<int>(n));
}
}

bool isFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(wideOf(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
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
    if (!SetCurrentDirectoryW(wideOf(search.found).c_str())) {
        message = "Cannot enter the data folder's parent " + search.found;
        return false;
    }
    return true;
}
