// The fitted puffs look as the whole texture squares (--puff-squares) did, over the whole show:
// ten stills with the cloud at rest and ten in a flare.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "test_support.h"
#include "window_test_support.h"

namespace {

// Ten stills between hand-overs (the cloud at rest) and ten at hand-overs (in a flare).
const char* const REST_AND_FLARE_TIMES = "6,22,40,60,76,93,106,120,145,180,"
                                         "0.05,14.4,29.8,51,67.95,84.96,101.96,110.44,135.93,152.94";

// The largest of the three channels' mean absolute differences, on 0..255.
double meanDifference(const Frame& a, const Frame& b)
{
    double sum[3] = {0, 0, 0};
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const irr::video::SColor p = a.pixel(x, y), q = b.pixel(x, y);
            sum[0] += std::abs(static_cast<int>(p.getRed()) - static_cast<int>(q.getRed()));
            sum[1] += std::abs(static_cast<int>(p.getGreen()) - static_cast<int>(q.getGreen()));
            sum[2] += std::abs(static_cast<int>(p.getBlue()) - static_cast<int>(q.getBlue()));
        }
    }
    return std::max({sum[0], sum[1], sum[2]}) / (a.width() * a.height());
}

TEST(PuffsRendered, FittedPuffsLookAsWholeTextureSquaresAtRestAndInAFlare)
{
    const std::string fittedFolder = makeDemoFolder(false), squaresFolder = makeDemoFolder(false);
    // Both runs at once, one a core; a low rate, the same for both, keeps each still's state equal.
    const auto capture = [&](const std::string& folder, bool squares) {
        std::vector<std::string> args = {"--fps", "1", "--frames", REST_AND_FLARE_TIMES, "--out", folder + "/frames"};
        if (squares)
            args.push_back("--puff-squares");
        return std::make_unique<DemoProcess>(folder, args, std::vector<std::string>{}, "jubilee-capture");
    };
    auto fitted = capture(fittedFolder, false);
    auto squares = capture(squaresFolder, true);
    ASSERT_EQ(fitted->waitForExit(1800000), 0) << fitted->errors();
    ASSERT_EQ(squares->waitForExit(1800000), 0) << squares->errors();

    std::string list = REST_AND_FLARE_TIMES;
    for (size_t pos = 0; pos < list.size();) {
        const size_t comma = std::min(list.find(',', pos), list.size());
        const int ms = static_cast<int>(std::lround(std::stod(list.substr(pos, comma - pos)) * 1000));
        pos = comma + 1;
        char name[32];
        std::snprintf(name, sizeof name, "/%03d.%03d.png", ms / 1000, ms % 1000);
        const Frame a(fittedFolder + "/frames" + name), b(squaresFolder + "/frames" + name);
        ASSERT_TRUE(a.loaded() && b.loaded()) << name;
        EXPECT_LE(meanDifference(a, b), 2.0) << name;
    }
}

} // namespace
