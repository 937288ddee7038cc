// The same picture at the same demo time whatever was drawn before it: stills in Zarnel (whose
// nodes move by steps) and during puff flares (the cloud turns at changing rates), each drawn
// after two seconds of frames at 10 and at 60 frames a second (a measured capture draws every
// frame of its rate from --from), and alone with nothing drawn before. Run under xvfb-run.
#include <cstdio>
#include <string>
#include <vector>

#include "test_support.h"
#include "window_test_support.h"

namespace {

// The still's time and its file name; the frames before it start two seconds earlier.
struct Still {
    const char* at;
    const char* from;
    const char* name;
};
const Still STILLS[] = {
    {"14.4", "12.4", "014.400.png"},   {"29.8", "27.8", "029.800.png"},   {"110.5", "108.5", "110.500.png"},
    {"140", "138", "140.000.png"},     {"145", "143", "145.000.png"},     {"150", "148", "150.000.png"},
};

// Captures the still at `s.at` into `out`, after the frames at `fps` from `s.from` when `fps`
// is not 0 (--bench-out makes the capture draw every frame of its rate), else alone. A quarter
// of the pixels of the default size: what a frame leaves behind for the next one (a node moved,
// a counter, a blend state) shows at any size, and the 840 frames before the stills are most of
// the test's time.
bool capture(const std::string& folder, const Still& s, int fps, const std::string& out, std::string& errors)
{
    std::vector<std::string> more = {"--size", "640x360"};
    if (fps) {
        const std::vector<std::string> before = {"--fps", std::to_string(fps), "--from",       s.from,
                                                 "--until", s.at,              "--bench-out", out + ".csv"};
        more.insert(more.end(), before.begin(), before.end());
    }
    return captureStills(folder, s.at, out, &errors, more);
}

// Pixels whose colour differs between the two frames; -1 when they cannot be compared.
long differingPixels(const Frame& a, const Frame& b)
{
    if (!a.loaded() || !b.loaded() || a.width() != b.width() || a.height() != b.height())
        return -1;
    long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            differing += (a.pixel(x, y) != b.pixel(x, y));
    }
    return differing;
}

// Every effect is a function of the time it is given, and the fixed-rate frames before a still
// change nothing it reads: the stills must agree to the last bit.
TEST(FrameRates, StillsAgreeAfterFramesAt10And60FramesASecondAndWithNothingDrawnBefore)
{
    const std::string folder = makeDemoFolder(false);
    for (const Still& s : STILLS) {
        for (int fps : {0, 10, 60}) {
            std::string errors;
            const std::string out = folder + "/" + s.at + "-" + std::to_string(fps);
            ASSERT_TRUE(capture(folder, s, fps, out, errors)) << s.at << " at " << fps << " fps: " << errors;
        }
        const std::string base = folder + "/" + s.at + "-";
        const Frame alone(base + "0/" + s.name);
        for (int fps : {10, 60}) {
            const long differing = differingPixels(Frame(base + std::to_string(fps) + "/" + s.name), alone);
            std::printf("%s s after frames at %d fps: %ld pixels differ from the still drawn alone\n", s.at, fps,
                        differing);
            EXPECT_EQ(differing, 0) << s.at << " s after frames at " << fps << " fps";
        }
    }
}

} // namespace
