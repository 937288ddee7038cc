// The same picture at the same demo time whatever the frame rate: stills in Zarnel (whose nodes
// move by steps) and during puff flares (the cloud turns at changing rates), captured at 10, 30
// and 60 frames a second, agree to within half a level on average (run under xvfb-run).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "test_support.h"
#include "window_test_support.h"

namespace {

const char* const TIMES = "14.4,29.8,110.5,140,145,150";
const char* const NAMES[] = {"014.400", "029.800", "110.500", "140.000", "145.000", "150.000"};

// Mean difference per channel over every pixel, and the share of pixels off by more than 16.
struct Difference {
    double mean = 1e9;
    double largeShare = 1;
};

Difference compare(const Frame& a, const Frame& b)
{
    Difference d;
    if (!a.loaded() || !b.loaded() || a.width() != b.width() || a.height() != b.height())
        return d;
    double sum = 0;
    long large = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const irr::video::SColor p = a.pixel(x, y), q = b.pixel(x, y);
            const int dr = std::abs(int(p.getRed()) - int(q.getRed())), dg = std::abs(int(p.getGreen()) - int(q.getGreen())),
                      db = std::abs(int(p.getBlue()) - int(q.getBlue()));
            sum += dr + dg + db;
            large += (dr > 16 || dg > 16 || db > 16);
        }
    }
    const double pixels = double(a.width()) * a.height();
    d.mean = sum / (3 * pixels);
    d.largeShare = large / pixels;
    return d;
}

TEST(FrameRates, StillsAtTheSameDemoTimeAgreeAt10And30And60FramesASecond)
{
    const std::string folder = makeDemoFolder(false);
    for (int fps : {10, 30, 60}) {
        std::string errors;
        ASSERT_TRUE(captureStills(folder, TIMES, folder + "/fps" + std::to_string(fps), &errors, fps)) << errors;
    }
    for (const char* name : NAMES) {
        const Frame at60(folder + "/fps60/" + name + ".png");
        for (int fps : {10, 30}) {
            const Difference d = compare(Frame(folder + "/fps" + std::to_string(fps) + "/" + name + ".png"), at60);
            std::printf("%s s at %d fps against 60: mean %.3f, %.2f %% of pixels off by more than 16\n", name, fps,
                        d.mean, 100 * d.largeShare);
            EXPECT_LT(d.mean, 0.5) << name << " at " << fps << " fps";
        }
    }
}

} // namespace
