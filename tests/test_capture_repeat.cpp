// Two captures of the same stills are the same bytes: one still in each scene, where surfaces
// meet at equal depth and the drawing order decides what shows.
#include <fstream>
#include <sstream>
#include <string>

#include "test_support.h"
#include "window_test_support.h"

namespace {

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(CaptureRepeat, SameStillsTwiceAreTheSameBytes)
{
    const char* times = "40,60,76,93,106,125,145";
    std::string folders[2];
    for (std::string& folder : folders) {
        folder = makeDemoFolder(false);
        std::string errors;
        ASSERT_TRUE(captureStills(folder, times, folder + "/frames", &errors, 1)) << errors;
    }
    for (const char* still : {"040", "060", "076", "093", "106", "125", "145"}) {
        const std::string name = std::string("/frames/") + still + ".000.png";
        const std::string first = fileBytes(folders[0] + name);
        ASSERT_FALSE(first.empty()) << name;
        EXPECT_TRUE(first == fileBytes(folders[1] + name)) << name << " differs between two captures";
    }
}

} // namespace
