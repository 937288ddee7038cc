// Where the 1280x720 layout lies on outputs of every shape: centred, 16:9, whole pixels, and the
// whole output when it is 16:9 to within a pixel.
#include <gtest/gtest.h>

#include "text/layout_area.h"

namespace {

struct AreaCase {
    unsigned width, height;
    irr::core::recti area;
    float scale;
};

class LayoutArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(LayoutArea, IsTheLargestCentredSixteenByNineRectangle)
{
    const AreaCase& c = GetParam();
    const irr::core::recti area = layoutArea(irr::core::dimension2du(c.width, c.height));
    EXPECT_EQ(area, c.area) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(layoutScale(area), c.scale);
}

INSTANTIATE_TEST_SUITE_P(Outputs, LayoutArea, ::testing::Values(
    AreaCase{1280, 720, irr::core::recti(0, 0, 1280, 720), 1.0f},
    AreaCase{1920, 1080, irr::core::recti(0, 0, 1920, 1080), 1.5f},
    AreaCase{3840, 2160, irr::core::recti(0, 0, 3840, 2160), 3.0f},
    AreaCase{2560, 1080, irr::core::recti(320, 0, 2240, 1080), 1.5f},   // bars left and right
    AreaCase{1280, 1024, irr::core::recti(0, 152, 1280, 872), 1.0f},    // bars above and below
    AreaCase{1024, 768, irr::core::recti(0, 96, 1024, 672), 576.0f / 720},
    AreaCase{1366, 768, irr::core::recti(0, 0, 1366, 768), 768.0f / 720}, // 16:9 within a pixel
    AreaCase{1281, 720, irr::core::recti(0, 0, 1281, 720), 1.0f},
    AreaCase{1283, 720, irr::core::recti(1, 0, 1281, 720), 1.0f},       // the odd pixel goes right
    AreaCase{17, 1000, irr::core::recti(0, 495, 17, 505), 10.0f / 720},
    AreaCase{0, 0, irr::core::recti(0, 0, 0, 0), 0.0f}));

} // namespace
