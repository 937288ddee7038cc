// icongen round trip: the icons it writes load through the engine's image loader at the sizes
// asked for, show the tile and its two rings, and come out byte for byte the same every run.
#include <irrlicht.h>

#include <filesystem>

#include "core/demo.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace irr;

class IconTest : public NullDeviceTest {
protected:
    std::string generate(const std::string& sizes)
    {
        const std::string folder = makeTempFolder();
        folders.push_back(folder);
        EXPECT_EQ(std::system((std::string(ICONGEN_EXE) + " " + folder + " " + sizes).c_str()), 0);
        return folder;
    }
    void TearDown() override
    {
        for (const std::string& f : folders)
            fs::remove_all(f);
        NullDeviceTest::TearDown();
    }
    std::vector<std::string> folders;
};

TEST_F(IconTest, EverySizeLoadsWithATransparentCornerAndBrightRingsOnTheTile)
{
    const std::string folder = generate("256 48 16");
    for (int size : {256, 48, 16}) {
        const std::string path = folder + "/" + std::to_string(size) + "x" + std::to_string(size) + "/jubilee.png";
        video::IImage* image = device->getVideoDriver()->createImageFromFile(path.c_str());
        ASSERT_NE(image, nullptr) << path;
        EXPECT_EQ(image->getDimension(), core::dimension2du(size, size));
        EXPECT_EQ(image->getPixel(0, 0).getAlpha(), 0u) << size;
        const video::SColor tile = image->getPixel(size / 2, size / 10);
        EXPECT_EQ(tile.getAlpha(), 255u) << size;
        // The left ring's top passes through (82/256, 88/256) of the master drawing.
        const video::SColor ring = image->getPixel(size * 82 / 256, size * 88 / 256);
        EXPECT_GT(ring.getLuminance(), tile.getLuminance() + 40) << size;
        image->drop();
    }
}

TEST_F(IconTest, SameBytesEveryRunAndAsTheBuildInstalls)
{
    const std::string a = generate("48"), b = generate("48");
    const std::string icon = "/48x48/jubilee.png";
    EXPECT_FALSE(readFile(a + icon).empty());
    EXPECT_EQ(readFile(a + icon), readFile(b + icon));
    EXPECT_EQ(readFile(a + icon), readFile(std::string(JUBILEE_BUILD_DIR) + "/icons" + icon));
}

TEST_F(IconTest, ASizeOutOfRangeStopsWithOneLine)
{
    const std::string folder = makeTempFolder();
    folders.push_back(folder);
    const std::string command = std::string(ICONGEN_EXE) + " " + folder + " 512 2>" + folder + "/err.txt";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_EQ(readFile(folder + "/err.txt"), "icongen: [512] sizes run from 1 to 256\n");
}

} // namespace
