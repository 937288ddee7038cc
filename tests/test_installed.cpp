// An installed copy as `cmake --install` lays it out: every file in its place, no build or
// source path left in the programs, and jubilee-capture started from another folder finding
// its data under share/jubilee and drawing the demo. And a copy with no data anywhere, which
// says so in a message box.
#include <sys/stat.h>

#include <filesystem>

#include "core/demo.h"
#include "test_support.h"
#include "window_test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(Installed, RunsFromItsPrefixWithNoBuildPathCompiledIn)
{
    const std::string root = makeTempFolder();
    const std::string prefix = root + "/usr";
    const std::string install = std::string(CMAKE_COMMAND_EXE) + " --install " + JUBILEE_BUILD_DIR + " --prefix " +
                                prefix + " --strip >" + root + "/install.log 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << readFile(root + "/install.log");

    for (const char* file : {"bin/jubilee", "bin/jubilee-capture", "share/jubilee/data/oldies.zip",
                             "share/jubilee/data/music.ogg", "share/applications/jubilee.desktop",
                             "share/icons/hicolor/48x48/apps/jubilee.png", "share/man/man6/jubilee.6.gz",
                             "share/doc/jubilee/copyright"})
        EXPECT_TRUE(fs::exists(prefix + "/" + file)) << file;
    for (const char* program : {"bin/jubilee", "bin/jubilee-capture"})
        EXPECT_EQ(readFile(prefix + "/" + program).find(JUBILEE_SOURCE_DIR), std::string::npos) << program;

    const std::string elsewhere = root + "/elsewhere";
    fs::create_directories(elsewhere);
    DemoProcess capture(elsewhere, {"--frames", "1", "--out", root + "/frames", "--jobs", "1"}, {},
                        prefix + "/bin/jubilee-capture");
    ASSERT_EQ(capture.waitForExit(600000), 0) << capture.errors();
    EXPECT_EQ(capture.errors().find("Error/"), std::string::npos) << capture.errors();
    const Frame still(root + "/frames/001.000.png");
    ASSERT_TRUE(still.loaded());
    EXPECT_EQ(still.width(), 1280);
    // One second in, the puff cloud is over the clear colour: the data was found and drawn.
    EXPECT_GT(still.addedBrightness(irr::video::SColor(CLEAR_COLOUR)), 0.2);
    fs::remove_all(root);
}

TEST(Installed, AMissingDataFolderIsShownInABoxAndEndsWithOne)
{
    const std::string root = makeTempFolder();
    const std::string program = root + "/usr/games/jubilee";
    fs::create_directories(root + "/usr/games");
    fs::create_directories(root + "/home");
    ASSERT_TRUE(fs::copy_file(std::string(JUBILEE_BUILD_DIR) + "/jubilee", program));
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);

    DemoProcess demo(root + "/home", {"w"}, {}, program);
    EXPECT_TRUE(demo.dismissBox("Error/data")) << demo.errors();
    EXPECT_EQ(demo.waitForExit(60000), 1);
    EXPECT_NE(demo.errors().find(root + "/usr/share/jubilee/data"), std::string::npos) << demo.errors();
    fs::remove_all(root);
}

} // namespace
