// Wendrix and Zarnel as the viewer sees them: frames inside their spans are mostly scene, and in
// the trench run the fighter's stencil shadow really darkens the floor below and behind it with
// the shadow colour's violet.
#include "test_support.h"
#include "window_test_support.h"

namespace {

const irr::video::SColor CLEAR(0xff223355);

// Pixels of a region tinted by the shadow colour (0x88331155 over whatever lies below): blue
// well above green, red and green held down.
int shadowTinted(const Frame& frame, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const irr::video::SColor p = frame.pixel(x, y);
            count += p.getBlue() > p.getGreen() + 25 && p.getRed() < 140 && p.getGreen() < 100;
        }
    }
    return count;
}

TEST(WendrixZarnelRendered, ScenesFillTheScreenAndTheFighterCastsItsShadow)
{
    const std::string folder = makeDemoFolder(false);
    std::string errors;
    ASSERT_TRUE(captureStills(folder, "115,125,145", &errors)) << errors;
    const int pixels = 1280 * 720;
    for (const char* name : {"115.000", "125.000", "145.000"}) {
        const Frame frame(folder + "/frames/" + name + ".png");
        ASSERT_TRUE(frame.loaded()) << name;
        EXPECT_GT(frame.pixelsDifferingFrom(CLEAR, 10), pixels * 9 / 10) << name;
    }
    // The camera chases 4 units above the fighter: its shadow lies on the floor below the middle.
    const Frame trench(folder + "/frames/125.000.png");
    const int tinted = shadowTinted(trench, 380, 420, 760, 620);
    std::printf("shadow-tinted pixels at 125 s: %d\n", tinted);
    EXPECT_GT(tinted, 4000);
}

} // namespace
