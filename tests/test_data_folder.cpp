// Where the programs look for data/: the working folder, beside the executable, and
// share/jubilee under the executable's parent folder; and what they say when none is there.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/data_folder.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

struct LookupCase {
    const char* name;
    std::vector<const char*> folders; // made under the temporary root
    std::vector<const char*> files;   // made empty under the root
    const char* working;              // working folder, relative to the root
    const char* executable;           // the program's real path, relative to the root
    const char* found;                // relative to the root; "" when nothing is found
    std::vector<const char*> looked;  // the data/ folders tried, relative to the root
};

void PrintTo(const LookupCase& c, std::ostream* os)
{
    *os << c.name;
}

class DataLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(DataLookup, FindsTheFirstPlaceThatHoldsData)
{
    const LookupCase& c = GetParam();
    const std::string root = makeTempFolder();
    for (const char* folder : c.folders)
        fs::create_directories(root + "/" + folder);
    for (const char* file : c.files)
        std::ofstream(root + "/" + file).put('x');

    const DataSearch search = findDataFolder(root + "/" + c.working, root + "/" + c.executable);

    EXPECT_EQ(search.found, *c.found ? root + "/" + c.found : "");
    std::vector<std::string> looked;
    for (const char* place : c.looked)
        looked.push_back(root + "/" + place);
    EXPECT_EQ(search.looked, looked);
    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DataLookup, ::testing::Values(
    // Started in a folder with its own data/ (a demo folder, the build folder): that one.
    LookupCase{"WorkingFolder", {"here/data", "build/data"}, {}, "here", "build/jubilee", "here",
               {"here/data"}},
    // Started from elsewhere: the data beside the program (the build, an unpacked archive).
    LookupCase{"BesideTheProgram", {"elsewhere", "build/data"}, {}, "elsewhere", "build/jubilee", "build",
               {"elsewhere/data", "build/data"}},
    // Installed: /usr/games/jubilee reads /usr/share/jubilee/data.
    LookupCase{"InstalledGames", {"home", "usr/games", "usr/share/jubilee/data"}, {}, "home", "usr/games/jubilee",
               "usr/share/jubilee", {"home/data", "usr/games/data", "usr/share/jubilee/data"}},
    LookupCase{"InstalledBin", {"home", "opt/bin", "opt/share/jubilee/data"}, {}, "home", "opt/bin/jubilee-capture",
               "opt/share/jubilee", {"home/data", "opt/bin/data", "opt/share/jubilee/data"}},
    // Data beside the program wins over an installed copy.
    LookupCase{"BesideBeatsInstalled", {"home", "usr/games/data", "usr/share/jubilee/data"}, {}, "home",
               "usr/games/jubilee", "usr/games", {"home/data", "usr/games/data"}},
    // A file named data is not a data folder.
    LookupCase{"FileIsNotAFolder", {"home", "usr/games", "usr/share/jubilee"},
               {"home/data", "usr/games/data", "usr/share/jubilee/data"}, "home", "usr/games/jubilee", "",
               {"home/data", "usr/games/data", "usr/share/jubilee/data"}},
    // Nothing anywhere; started in the program's own folder, which is tried once.
    LookupCase{"NothingStartedBesideTheProgram", {"usr/games"}, {}, "usr/games", "usr/games/jubilee", "",
               {"usr/games/data", "usr/share/jubilee/data"}}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST(DataLookup, TheFailureMessageNamesEveryPlaceLookedOnALineOfItsOwn)
{
    DataSearch search;
    search.looked = {"/home/me/data", "/usr/games/data", "/usr/share/jubilee/data"};
    const std::string text = dataNotFoundMessage(search);
    EXPECT_NE(text.find("data folder was not found"), std::string::npos) << text;
    for (const std::string& place : search.looked)
        EXPECT_NE(text.find("\n  " + place + "\n"), std::string::npos) << text;
}

TEST(DataLookup, AProgramWithoutAPathStillTriesTheWorkingFolder)
{
    const std::string root = makeTempFolder();
    fs::create_directories(root + "/data");
    EXPECT_EQ(findDataFolder(root, "").found, root);
    fs::remove_all(root);
}

} // namespace
