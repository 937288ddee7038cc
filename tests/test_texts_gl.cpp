// The opening and closing pages as the viewer sees them: stills from jubilee-capture checked
// where the texts must (and must not) be, and the real font's metrics for the closing line with
// its Windows-1252 "ä" (byte 0xE4), which must be drawn, not skipped.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/demo.h"
#include "core/text_objects.h"
#include "test_support.h"
#include "text/font.h"
#include "window_test_support.h"

namespace {

// White text over the clear colour and the faint puffs: every channel well above the puffs'.
bool isText(irr::video::SColor c)
{
    return c.getRed() > 215 && c.getGreen() > 215 && c.getBlue() > 215;
}

struct Rect {
    int x0, y0, x1, y1; // x1, y1 excluded
};

int count(const Frame& frame, Rect r, bool (*test)(irr::video::SColor))
{
    int n = 0;
    for (int y = std::max(r.y0, 0); y < std::min(r.y1, frame.height()); ++y)
        for (int x = std::max(r.x0, 0); x < std::min(r.x1, frame.width()); ++x)
            n += test(frame.pixel(x, y));
    return n;
}

// Runs of rows in [y0, y1) holding text pixels within [x0, x1): lines of text, as gaps of
// under 10 rows (the dot of an i) do not split a run.
int textBands(const Frame& frame, Rect r)
{
    int bands = 0, unlit = 10;
    for (int y = r.y0; y < r.y1; ++y) {
        const bool lit = count(frame, {r.x0, y, r.x1, y + 1}, isText) >= 3;
        bands += lit && unlit >= 10;
        unlit = lit ? 0 : unlit + 1;
    }
    return bands;
}

// Leftmost and rightmost text columns within the rectangle (-1 when none).
std::pair<int, int> textExtent(const Frame& frame, Rect r, bool (*test)(irr::video::SColor))
{
    int left = -1, right = -1;
    for (int x = r.x0; x < r.x1; ++x)
        if (count(frame, {x, r.y0, x + 1, r.y1}, test) > 0) {
            left = left < 0 ? x : left;
            right = x;
        }
    return {left, right};
}

double scrollAt(double t)
{
    const double s = std::clamp((t - 169.93) / (195.0 - 169.93), 0.0, 1.0);
    return s * s * (3 - 2 * s) * 1000;
}

class TextFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new std::string(makeDemoFolder(false));
        // The pages depend on the time alone: a low frame rate gives the same stills sooner.
        DemoProcess capture(*folder, {"--fps", "2", "--frames", "3.6,5.4,9.6,12.3,175,190", "--out",
                                      *folder + "/frames"}, {}, "jubilee-capture");
        captured = capture.waitForExit(1800000) == 0;
        errors = new std::string(capture.errors());
        measure();
    }
    // The real font's numbers, read on the null device.
    static void measure()
    {
        device = irr::createDevice(irr::video::EDT_NULL);
        createTextObjects();
        metrics.lineHeight = font->getScaledLineHeight(1.0f);
        metrics.umlautGlyph = font->hasGlyph(228);
        metrics.closingWidth = font->getTextWidth(CLOSING_LINE, 0.75f, -1);
        metrics.umlautWidth =
            metrics.closingWidth - font->getTextWidth("(rOOv 20v juhlasikerm)", 0.75f, -1);
        deleteTextObjects();
        device->drop();
        device = nullptr;
    }
    static void TearDownTestSuite()
    {
        delete folder;
        delete errors;
    }
    void SetUp() override { ASSERT_TRUE(captured) << *errors; }
    static Frame still(const char* name) { return Frame(*folder + "/frames/" + name + ".png"); }

    static constexpr const char* CLOSING_LINE = "(rOOv 20v juhlasikerm\xE4)";
    static std::string* folder;
    static std::string* errors;
    static bool captured;
    static struct Metrics {
        float lineHeight;
        bool umlautGlyph;
        float closingWidth, umlautWidth;
    } metrics;
};

std::string* TextFrames::folder = nullptr;
std::string* TextFrames::errors = nullptr;
bool TextFrames::captured = false;
TextFrames::Metrics TextFrames::metrics = {};

TEST_F(TextFrames, YearTypesInAroundTheCentre)
{
    const Rect title = {440, 180, 840, 300};
    const Frame before = still("003.600"), typed = still("005.400");
    ASSERT_TRUE(before.loaded() && typed.loaded());
    EXPECT_LT(count(before, title, isText), 30) << "nothing typed before 3.716 s";
    EXPECT_GT(count(typed, title, isText), 3000);
    // "1 9 9 2" centred on x = 640: about as much text left of the centre as right of it.
    const auto [left, right] = textExtent(typed, title, isText);
    EXPECT_NEAR((left + right) / 2.0, 640, 12);
}

TEST_F(TextFrames, ThreeLinesBelowTheYearThenTheFootnoteAtTheBottom)
{
    const Frame lines = still("009.600"), footnote = still("012.300");
    ASSERT_TRUE(lines.loaded() && footnote.loaded());
    EXPECT_EQ(textBands(lines, {540, 360, 740, 600}), 3);
    EXPECT_LT(count(lines, {540, 300, 740, 360}, isText), 30) << "nothing of the block above y 360";
    EXPECT_LT(count(lines, {0, 600, 1280, 720}, isText), 30) << "no footnote before 12.21 s";
    // The quarter-size footnote sits on y = 684.
    EXPECT_GT(count(footnote, {340, 650, 940, 684}, isText), 500);
    EXPECT_LT(count(footnote, {0, 686, 1280, 720}, isText), 30);
}

TEST_F(TextFrames, ThanksRiseIntoViewThenTheCreditsFollow)
{
    const Frame rising = still("175.000"), late = still("190.000");
    ASSERT_TRUE(rising.loaded() && late.loaded());
    const int thanksTop = static_cast<int>(720 - scrollAt(175.0));
    EXPECT_LT(count(rising, {0, 470, 1280, thanksTop}, isText), 30) << "below the lower block";
    EXPECT_GT(count(rising, {240, thanksTop, 1040, 720}, isText), 3000) << "Thanks for watching";
    // At 190 s the thanks' two empty lines lie on screen, the credits right below them
    // (drawn additively, their pale yellow saturates to white over the blue).
    const float line = metrics.lineHeight * 0.75f;
    const int creditsTop = static_cast<int>(720 - scrollAt(190.0) + 6 * line);
    EXPECT_LT(count(late, {0, creditsTop - int(2 * line) + 10, 1280, creditsTop}, isText), 30);
    EXPECT_EQ(textBands(late, {100, creditsTop, 1180, 720}), 4);
}

// With the real font: "ä" has a glyph, and the closing line drawn at 190 s is as wide as its
// measure with the ä (a skipped byte would make it narrower by the ä's advance).
TEST_F(TextFrames, UmlautOfTheClosingLineIsDrawn)
{
    ASSERT_TRUE(metrics.umlautGlyph);
    EXPECT_GT(metrics.umlautWidth, 30);
    const Frame frame = still("190.000");
    ASSERT_TRUE(frame.loaded());
    const float line = metrics.lineHeight * 0.75f;
    const int top = static_cast<int>(720 - scrollAt(190.0) + 3 * line);
    const auto [left, right] = textExtent(frame, {0, top, 1280, top + int(line)}, isText);
    EXPECT_NEAR(right - left, metrics.closingWidth, 8);
    EXPECT_NEAR((left + right) / 2.0, 640, 6);
}

} // namespace
