// The logo point cloud drawn in a real window (run under xvfb-run) with the build's own
// data/logopts.wbs and shaders: what a frame shows, and that each frame shows the lens of one
// motion step before its time, whatever was drawn before it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <irrlicht.h>

#include "core/demo.h"
#include "core/fx.h"
#include "fx/effects.h"
#include "fx/fx_logopts.h"
#include "test_support.h"
#include "window_test_support.h"

using namespace irr;

namespace {

class LogoWindowTest : public DemoWindowTest {
protected:
    static void SetUpTestSuite()
    {
        DemoWindowTest::SetUpTestSuite();
        logoPtsFx.holdStart = 15.33;
        logoPtsFx.holdEnd = 29.738;
        ASSERT_TRUE(logoPtsFx.init());
    }
    static void TearDownTestSuite()
    {
        logoPtsFx.deinit();
        DemoWindowTest::TearDownTestSuite();
    }

    // The frame drawn at `time`, after a render at `before` (as the frame before it).
    static Frame frameAt(double before, double time)
    {
        video::IVideoDriver* driver = device->getVideoDriver();
        driver->beginScene(true, true, video::SColor(CLEAR_COLOUR));
        logoPtsFx.render(before, static_cast<int>(std::lround(before * 1000)));
        driver->endScene();
        driver->beginScene(true, true, video::SColor(CLEAR_COLOUR));
        logoPtsFx.render(time, static_cast<int>(std::lround(time * 1000)));
        const Frame rgb = readFrame();
        driver->endScene();
        return rgb;
    }
    static int brightness(const Frame& f, int x, int y)
    {
        const u8* p = &f[(y * W + x) * 3];
        return p[0] + p[1] + p[2];
    }
    // Summed brightness above the clear colour's (0x22 + 0x33 + 0x55) in a rectangle.
    static long light(const Frame& f, int x0, int y0, int x1, int y1)
    {
        long sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                sum += std::max(0, brightness(f, x, y) - 0xaa);
        return sum;
    }

    ReportCapture reports;
};

TEST_F(LogoWindowTest, At25SecondsTheLogoIsManySmallBrightSpotsInTheMiddle)
{
    const Frame f = frameAt(24.983, 25.0);
    int lit = 0, edges = 0, litOutside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 1; x < W; ++x) {
            const bool on = brightness(f, x, y) > 0xaa + 60;
            const bool middle = x >= 64 && x < 1216 && y >= 100 && y < 620;
            lit += on && middle;
            litOutside += on && !middle;
            // A lit pixel beside a clearly darker one: spots, not a smooth blur.
            edges += on && middle && brightness(f, x - 1, y) + 60 < brightness(f, x, y);
        }
    EXPECT_GT(lit, 20000);
    EXPECT_GT(edges, 3000);
    EXPECT_LT(litOutside, 200);
    EXPECT_TRUE(reports.reports().empty());
}

// Turned 37 degrees from facing the camera (26 s), its near end large and its far end small, the
// logo still stands in the middle of the screen: its leftmost and rightmost lit columns lie as
// far from the centre. At 20 s (62 degrees) too. And it stands out: warm and bright against the
// night-blue clear colour, not a dim tint of it.
TEST_F(LogoWindowTest, TurnedAwayTheLogoStaysCentredAndStandsOutInWarmLight)
{
    for (const double time : {20.0, 26.0}) {
        const Frame f = frameAt(time - 1.0 / 60, time);
        int left = W, right = -1;
        long lit = 0, litBrightness = 0, warm = 0;
        for (int x = 0; x < W; ++x) {
            int litInColumn = 0;
            for (int y = 0; y < H; ++y) {
                const int b = brightness(f, x, y);
                if (b <= 0xaa + 60)
                    continue;
                ++litInColumn;
                ++lit;
                litBrightness += b;
                const u8* p = &f[(y * W + x) * 3];
                warm += p[0] > p[2] + 15;
            }
            if (litInColumn >= 3) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        ASSERT_GT(lit, 10000) << time;
        std::printf("logo at %.0f s: lit columns %d to %d, mean lit brightness %ld of 765\n", time, left, right,
                    litBrightness / lit);
        EXPECT_NEAR((left + right) / 2.0, W / 2.0, W * 0.02) << time << ": lit from " << left << " to " << right;
        EXPECT_GT(right - left, W / 3) << time;
        // Of 765: the clear colour is 170.
        EXPECT_GT(litBrightness / lit, 450) << time;
        EXPECT_GT(warm, lit * 2 / 3) << time << ": " << warm << " warm of " << lit;
    }
}

TEST_F(LogoWindowTest, TheFrameAt25SecondsDiffersFromTheOneAt20)
{
    const Frame a = frameAt(19.983, 20.0);
    const Frame b = frameAt(24.983, 25.0);
    int differing = 0;
    for (size_t i = 0; i < a.size(); i += 3)
        differing += std::abs(a[i] + a[i + 1] + a[i + 2] - b[i] - b[i + 1] - b[i + 2]) > 60;
    EXPECT_GT(differing, 10000);
}

// Two frames near 33.33 s, the logo facing the camera: the lens, one motion step (1/60 s) behind
// the frame's time, at the right end of its ellipse (angle 2t = 22 pi) and at the left end
// (21 pi). What was drawn before either frame makes no difference.
TEST_F(LogoWindowTest, EachFrameShowsTheLensOneStepBeforeItsTime)
{
    const double step = 1.0 / 60;
    const Frame lensRight = frameAt(20.0, 11 * core::PI64 + step);
    const Frame lensLeft = frameAt(20.0, 10.5 * core::PI64 + step);
    const long rightOfA = light(lensRight, 800, 160, 1120, 560);
    const long rightOfB = light(lensLeft, 800, 160, 1120, 560);
    const long leftOfA = light(lensRight, 160, 160, 480, 560);
    const long leftOfB = light(lensLeft, 160, 160, 480, 560);
    EXPECT_GT(rightOfA, rightOfB * 11 / 10);
    EXPECT_GT(leftOfB, leftOfA * 11 / 10);
    EXPECT_EQ(frameAt(34.0, 10.5 * core::PI64 + step), lensLeft);
}

} // namespace
