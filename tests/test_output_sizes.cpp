// The same show at other output sizes: jubilee-capture --size draws the 1280x720 composition
// natively, so a 1920x1080 frame scaled down matches the 1280x720 one, and at other shapes the
// 16:9 picture sits centred between pure black bars. One capture run per size gives all stills.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "test_support.h"
#include "text/layout_area.h"
#include "window_test_support.h"

namespace {

// A text page, the logo, three scenes (the last with its stencil shadow) and the credits.
const char* const TIMES = "8,22,40,93,125,170";
const std::vector<std::string> STILLS = {"008.000.png", "022.000.png", "040.000.png", "093.000.png",
                                         "125.000.png", "170.000.png"};

// Mean absolute difference per channel, on 0..255. Particles, points and edges fall on other
// pixels at another resolution, so single pixels may differ a lot while the picture is the
// same; a mean measures the picture, where PSNR would be ruled by those few pixels.
constexpr double MAX_MEAN_DIFFERENCE = 6.0;

// The folder holding each size's stills, captured once for the whole test program.
std::map<std::string, std::string> frameFolders;

std::string framesAt(const std::string& size)
{
    auto found = frameFolders.find(size);
    if (found != frameFolders.end())
        return found->second;
    const std::string folder = makeDemoFolder(false);
    DemoProcess capture(folder, {"--size", size, "--frames", TIMES, "--out", folder + "/frames", "--jobs", "1"},
                        {}, "jubilee-capture");
    const int code = capture.waitForExit(1800000);
    EXPECT_EQ(code, 0) << size << ": " << capture.errors();
    return frameFolders[size] = folder + "/frames/";
}

// The `area` of `frame` averaged down onto 1280x720, three floats a pixel (each output pixel
// the exact area-weighted mean of the source pixels it covers).
std::vector<float> scaledToLayout(const Frame& frame, const irr::core::recti& area)
{
    const int sw = area.getWidth(), sh = area.getHeight();
    const auto weights = [](int source, int target, int i, int& first, std::vector<float>& w) {
        const double scale = static_cast<double>(source) / target;
        const double from = i * scale, to = (i + 1) * scale;
        first = static_cast<int>(std::floor(from));
        w.clear();
        for (int s = first; s < source && s < to; ++s)
            w.push_back(static_cast<float>((std::min<double>(s + 1, to) - std::max<double>(s, from)) / scale));
    };
    std::vector<float> rows(static_cast<size_t>(LAYOUT_WIDTH) * sh * 3);
    std::vector<float> w;
    for (int x = 0; x < LAYOUT_WIDTH; ++x) {
        int first = 0;
        weights(sw, LAYOUT_WIDTH, x, first, w);
        for (int y = 0; y < sh; ++y) {
            float sum[3] = {0, 0, 0};
            for (size_t k = 0; k < w.size(); ++k) {
                const irr::video::SColor p = frame.pixel(area.UpperLeftCorner.X + first + static_cast<int>(k),
                                                         area.UpperLeftCorner.Y + y);
                sum[0] += w[k] * p.getRed();
                sum[1] += w[k] * p.getGreen();
                sum[2] += w[k] * p.getBlue();
            }
            for (int c = 0; c < 3; ++c)
                rows[(static_cast<size_t>(y) * LAYOUT_WIDTH + x) * 3 + c] = sum[c];
        }
    }
    std::vector<float> out(static_cast<size_t>(LAYOUT_WIDTH) * LAYOUT_HEIGHT * 3);
    for (int y = 0; y < LAYOUT_HEIGHT; ++y) {
        int first = 0;
        weights(sh, LAYOUT_HEIGHT, y, first, w);
        for (int x = 0; x < LAYOUT_WIDTH * 3; ++x) {
            float sum = 0;
            for (size_t k = 0; k < w.size(); ++k)
                sum += w[k] * rows[(first + k) * LAYOUT_WIDTH * 3 + x];
            out[static_cast<size_t>(y) * LAYOUT_WIDTH * 3 + x] = sum;
        }
    }
    return out;
}

// The largest over the three channels of the mean absolute difference to `reference`.
double meanDifference(const std::vector<float>& picture, const Frame& reference)
{
    double sum[3] = {0, 0, 0};
    for (int y = 0; y < LAYOUT_HEIGHT; ++y) {
        for (int x = 0; x < LAYOUT_WIDTH; ++x) {
            const irr::video::SColor p = reference.pixel(x, y);
            const float* q = &picture[(static_cast<size_t>(y) * LAYOUT_WIDTH + x) * 3];
            sum[0] += std::fabs(q[0] - p.getRed());
            sum[1] += std::fabs(q[1] - p.getGreen());
            sum[2] += std::fabs(q[2] - p.getBlue());
        }
    }
    return std::max({sum[0], sum[1], sum[2]}) / (LAYOUT_WIDTH * LAYOUT_HEIGHT);
}

// Pixels outside `area` that are not pure black.
int litBarPixels(const Frame& frame, const irr::core::recti& area)
{
    int lit = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (!area.isPointInside(irr::core::vector2di(x, y)))
                lit += (frame.pixel(x, y).color & 0xFFFFFF) != 0;
        }
    }
    return lit;
}

struct SizeCase {
    const char* size;
    int width, height;
    irr::core::recti area; // where the 16:9 picture must lie
};

class OutputSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(OutputSizes, ShowTheSameCompositionAsAt720pInsidePureBlackBars)
{
    const SizeCase& c = GetParam();
    ASSERT_EQ(layoutArea(irr::core::dimension2du(c.width, c.height)), c.area);
    const std::string reference = framesAt("1280x720");
    const std::string frames = framesAt(c.size);
    for (const std::string& still : STILLS) {
        const Frame small(reference + still);
        const Frame large(frames + still);
        ASSERT_TRUE(small.loaded() && large.loaded()) << still;
        ASSERT_EQ(large.width(), c.width);
        ASSERT_EQ(large.height(), c.height);
        EXPECT_EQ(litBarPixels(large, c.area), 0) << c.size << " " << still;
        const double difference = meanDifference(scaledToLayout(large, c.area), small);
        EXPECT_LE(difference, MAX_MEAN_DIFFERENCE) << c.size << " " << still;
        std::printf("%s %s: mean difference %.2f\n", c.size, still.c_str(), difference);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, OutputSizes, ::testing::Values(
    SizeCase{"1920x1080", 1920, 1080, irr::core::recti(0, 0, 1920, 1080)},
    SizeCase{"2560x1080", 2560, 1080, irr::core::recti(320, 0, 2240, 1080)},
    SizeCase{"1280x1024", 1280, 1024, irr::core::recti(0, 152, 1280, 872)}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string("s") + info.param.size; });

} // namespace
