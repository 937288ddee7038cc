// Quorv and Bramsk as the viewer sees them, in the middle of each: the scene fills the frame
// (little of the clear colour shows), it is lit rather than dark, and it is textured and
// coloured rather than flat.
#include <set>

#include "test_support.h"
#include "window_test_support.h"

namespace {

const irr::video::SColor CLEAR(0xff223355);
const irr::video::SColor BLACK(0xff000000);

// Distinct colours among every 8th pixel, each channel cut to 32 levels.
size_t colourCount(const Frame& frame)
{
    std::set<irr::u32> colours;
    for (int y = 0; y < frame.height(); y += 8)
        for (int x = 0; x < frame.width(); x += 8) {
            const irr::video::SColor c = frame.pixel(x, y);
            colours.insert((c.getRed() >> 3) << 10 | (c.getGreen() >> 3) << 5 | (c.getBlue() >> 3));
        }
    return colours.size();
}

TEST(QuorvBramskRendered, MidEffectFramesAreLitTexturedScenes)
{
    const std::string folder = makeDemoFolder(false);
    std::string errors;
    ASSERT_TRUE(captureStills(folder, "60,76", &errors)) << errors;
    const int pixels = 1280 * 720;
    for (const char* still : {"060.000.png", "076.000.png"}) {
        SCOPED_TRACE(still);
        const Frame frame(folder + "/frames/" + still);
        ASSERT_TRUE(frame.loaded());
        EXPECT_GT(frame.pixelsDifferingFrom(CLEAR, 10), pixels * 9 / 10);
        EXPECT_GT(frame.addedBrightness(BLACK), 150.0); // of 765: lit, not a silhouette
        EXPECT_GT(colourCount(frame), 200u);
    }
}

} // namespace
