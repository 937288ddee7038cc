// The puff cloud drawn in a real window (run under xvfb-run) with the build's own shaders and
// texture: its quad pass sends only the quads the vertex shader may put on the screen, chosen
// on the CPU, and must draw the same frames to the bit as when it sends them all.
#include <algorithm>
#include <cmath>
#include <vector>

#include <irrlicht.h>

#include "core/demo.h"
#include "fx/fx_puffpts.h"
#include "test_support.h"
#include "window_test_support.h"

using namespace irr;

namespace {

class PuffWindowTest : public DemoWindowTest {
protected:
    static void SetUpTestSuite()
    {
        DemoWindowTest::SetUpTestSuite();
        ASSERT_TRUE(puffPtsFx.init());
    }
    static void TearDownTestSuite()
    {
        puffPtsFx.setAllQuads(false);
        puffPtsFx.deinit();
        DemoWindowTest::TearDownTestSuite();
    }

    // The cloud at `time` with the transition level `level` (the colour's alpha) over the clear
    // colour.
    static Frame frameAt(double time, float level, bool allQuads)
    {
        puffPtsFx.setAllQuads(allQuads);
        puffPtsFx.color = video::SColorf(1.0f, 1.0f, 1.0f, level);
        video::IVideoDriver* driver = device->getVideoDriver();
        driver->beginScene(true, true, video::SColor(CLEAR_COLOUR));
        puffPtsFx.render(time, static_cast<int>(std::lround(time * 1000)));
        const Frame rgb = readFrame();
        driver->endScene();
        return rgb;
    }
    static int lit(const Frame& f)
    {
        const video::SColor clear(CLEAR_COLOUR);
        int count = 0;
        for (size_t i = 0; i < f.size(); i += 3)
            count += f[i] != clear.getRed() || f[i + 1] != clear.getGreen() || f[i + 2] != clear.getBlue();
        return count;
    }

    ReportCapture reports;
};

// Hand-overs (level 1), the flare falling off (0.3) and the faint motes between (0.02), at
// times over the whole show: the cloud turned every way, each puff at another point of its
// drift, twinkle and breath.
TEST_F(PuffWindowTest, SendingOnlyTheQuadsTheShaderShowsDrawsTheSameFrames)
{
    frameAt(0.0, 1.0f, true); // the first frame after init sends every quad
    const double times[] = {0.5, 14.33, 29.738, 51.0, 77.7, 102.3, 136.0, 166.6, 190.0, 194.9};
    const float levels[] = {1.0f, 0.3f, 0.02f};
    for (const double time : times) {
        for (const float level : levels) {
            const Frame all = frameAt(time, level, true);
            const Frame shown = frameAt(time, level, false);
            ASSERT_GT(lit(all), 1000) << time << " s, level " << level;
            size_t differing = 0, first = all.size();
            for (size_t i = 0; i < all.size(); ++i) {
                if (all[i] == shown[i])
                    continue;
                ++differing;
                first = std::min(first, i);
            }
            EXPECT_EQ(differing, 0u) << time << " s, level " << level << ": first at pixel (" << first / 3 % W
                                     << ", " << first / 3 / W << ") from the bottom left";
        }
    }
    EXPECT_TRUE(reports.reports().empty());
}

} // namespace
