// Finds the folder that holds data/ and makes it the working folder, so that the demo's
// relative "data/..." paths resolve. Both programs call enterDataFolder before anything else
// starts. Places tried, in order (on Windows see enterDataFolder): the working folder, the executable's own folder (the build,
// an unpacked archive), and share/jubilee beside the executable's parent folder (an installed
// copy: /usr/games/jubilee reads /usr/share/jubilee/data). No build path is compiled in.
#pragma once

#include <string>
#include <vector>

struct DataSearch {
    std::string found;               // the folder that holds data/; empty when none does
    std::vector<std::string> looked; // every data/ folder tried, in order, without repeats
};

// The folders in `candidates` in order, each looked in for data/; the first that holds one
// is found. Changes nothing.
DataSearch searchDataFolders(const std::vector<std::string>& candidates);

// The folder part of a path: "/usr/games/jubilee" gives "/usr/games", "/jubilee" gives "/",
// a bare name gives ".".
std::string parentOf(const std::string& path);

// The search of the POSIX programs, over the file system, changing nothing. `executable` is the program's real path
// (symlinks resolved); relative paths are taken as given.
DataSearch findDataFolder(const std::string& workingFolder, const std::string& executable);

// Whether `path` (UTF-8) names a folder; one for each system, beside enterDataFolder.
bool isFolder(const std::string& path);

// The failure text: says that no data/ folder was found and lists every place looked.
std::string dataNotFoundMessage(const DataSearch& search);

// Runs the search for this process and changes into the folder found. POSIX: findDataFolder
// (working folder from getcwd, executable from /proc/self/exe). Windows: the program's own
// folder first, then the working folder (a double-click starts it elsewhere). False when there is none, with
// `message` from dataNotFoundMessage; the working folder is then unchanged.
bool enterDataFolder(std::string& message);
