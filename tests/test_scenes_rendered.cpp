// The scene effects as the viewer sees them: frames inside each scene's span are mostly scene
// (not the clear colour) and the picture moves.
#include "test_support.h"
#include "window_test_support.h"

namespace {

const irr::video::SColor CLEAR(0xff223355);

TEST(ScenesRendered, OstrelFillsTheScreenAndMoves)
{
    const std::string folder = makeDemoFolder(false);
    std::string errors;
    ASSERT_TRUE(captureStills(folder, "35,45", &errors)) << errors;
    const Frame a(folder + "/frames/035.000.png");
    const Frame b(folder + "/frames/045.000.png");
    ASSERT_TRUE(a.loaded() && b.loaded());
    const int pixels = 1280 * 720;
    EXPECT_GT(a.pixelsDifferingFrom(CLEAR, 10), pixels * 9 / 10);
    EXPECT_GT(b.pixelsDifferingFrom(CLEAR, 10), pixels * 9 / 10);
    int changed = 0;
    for (int y = 0; y < 720; y += 4)
        for (int x = 0; x < 1280; x += 4)
            changed += a.pixel(x, y).color != b.pixel(x, y).color;
    EXPECT_GT(changed, (1280 / 4) * (720 / 4) / 4);
}

} // namespace
