// The puff cloud as the viewer sees it: before the first title types, only the puffs draw over
// the clear colour, so frames at a hand-over (0.05 s) and between (2.9 s) compare the cloud alone.
#include "test_support.h"
#include "window_test_support.h"

namespace {

TEST(PuffsRendered, FlareAtAHandOverAndStayFaintlyVisibleBetween)
{
    const std::string folder = makeDemoFolder(false);
    std::string errors;
    ASSERT_TRUE(captureStills(folder, "0.05,2.9", &errors)) << errors;
    const Frame flare(folder + "/frames/000.050.png");
    const Frame calm(folder + "/frames/002.900.png");
    ASSERT_TRUE(flare.loaded() && calm.loaded());
    ASSERT_EQ(flare.width(), 1280);
    ASSERT_EQ(flare.height(), 720);

    const irr::video::SColor background(0xff223355);
    const double flareAdded = flare.addedBrightness(background);
    const double calmAdded = calm.addedBrightness(background);
    EXPECT_GE(flareAdded, 5 * calmAdded) << flareAdded << " vs " << calmAdded;
    EXPECT_GT(calmAdded, 0.2) << "no motes between hand-overs";
    EXPECT_GT(calm.pixelsDifferingFrom(background, 12), 2000) << "motes too faint to see";
    // The clear colour still shows through between the puffs.
    EXPECT_GT(calm.pixelsDifferingFrom(background, 3), 0);
    EXPECT_LT(calm.pixelsDifferingFrom(background, 3), 1280 * 720 / 2);
}

} // namespace
