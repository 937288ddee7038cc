// Vop and Plimso as the viewer sees them, one frame in the middle of each: the scene fills the
// screen (not the clear colour), is lit rather than black, and each centres what it aims at.
#include "test_support.h"
#include "window_test_support.h"

namespace {

const irr::video::SColor CLEAR(0xff223355);

// Mean red, green and blue over a square of `half` pixels either side of the screen centre.
void centreMean(const Frame& frame, int half, double rgb[3])
{
    rgb[0] = rgb[1] = rgb[2] = 0;
    for (int y = 360 - half; y < 360 + half; ++y) {
        for (int x = 640 - half; x < 640 + half; ++x) {
            const irr::video::SColor c = frame.pixel(x, y);
            rgb[0] += c.getRed(), rgb[1] += c.getGreen(), rgb[2] += c.getBlue();
        }
    }
    for (int i = 0; i < 3; ++i)
        rgb[i] /= 4.0 * half * half;
}

TEST(VopPlimsoRendered, MidFramesAreLitSceneWithTheirSubjectInTheMiddle)
{
    const std::string folder = makeDemoFolder(false);
    std::string errors;
    ASSERT_TRUE(captureStills(folder, "93,106", &errors, 4)) << errors; // both depend on the time alone
    const Frame vop(folder + "/frames/093.000.png");
    const Frame plimso(folder + "/frames/106.000.png");
    ASSERT_TRUE(vop.loaded() && plimso.loaded());
    const int pixels = 1280 * 720;
    for (const Frame* frame : {&vop, &plimso}) {
        EXPECT_GT(frame->pixelsDifferingFrom(CLEAR, 10), pixels * 9 / 10);
        EXPECT_GT(frame->addedBrightness(irr::video::SColor(0xff000000)), 120.0) << "lit, not dark";
    }
    // The camera aims at the drone, lit and glowing brighter than the hall around it, and at
    // the pink brain.
    double rgb[3];
    centreMean(vop, 30, rgb);
    EXPECT_GT(rgb[0] + rgb[1] + rgb[2], vop.addedBrightness(irr::video::SColor(0xff000000)) + 150)
        << "drone at the centre of the Vop frame";
    centreMean(plimso, 40, rgb);
    EXPECT_GT(rgb[0], 110.0) << "brain at the centre of the Plimso frame";
    EXPECT_GT(rgb[0], rgb[1]);
}

} // namespace
