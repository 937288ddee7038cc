// The show as the viewer sees it: every still the checks below look at comes from one
// jubilee-capture run on its fixed clock. CTest runs RenderedCapture.AllStills (under xvfb-run)
// as a fixture every check requires, so `ctest -R <check>` captures first; each check then
// reads only the stills named in its row of the table. The puff comparison also reads its
// fitted stills there, against a --puff-squares capture of its own, over the whole show.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/demo.h"
#include "core/text_objects.h"
#include "test_support.h"
#include "text/font.h"
#include "text/layout_area.h"
#include "window_test_support.h"

namespace {

const std::string STILLS = std::string(JUBILEE_BUILD_DIR) + "/rendered_frames";

const irr::video::SColor CLEAR(CLEAR_COLOUR);
const irr::video::SColor BLACK(0xff000000);
constexpr int PIXELS = LAYOUT_WIDTH * LAYOUT_HEIGHT;

using Stills = std::vector<std::unique_ptr<Frame>>;

// ---- Puffs: before the first title types only the puffs draw over the clear colour.

void puffsFlareAtAHandOverAndStayFaintlyVisibleBetween(const Stills& s)
{
    const Frame& flare = *s[0];
    const Frame& calm = *s[1];
    ASSERT_EQ(flare.width(), 1280);
    ASSERT_EQ(flare.height(), 720);
    const double flareAdded = flare.addedBrightness(CLEAR);
    const double calmAdded = calm.addedBrightness(CLEAR);
    EXPECT_GE(flareAdded, 5 * calmAdded) << flareAdded << " vs " << calmAdded;
    EXPECT_GT(calmAdded, 0.2) << "no motes between hand-overs";
    EXPECT_GT(calm.pixelsDifferingFrom(CLEAR, 12), 2000) << "motes too faint to see";
    // The clear colour still shows through between the puffs.
    EXPECT_GT(calm.pixelsDifferingFrom(CLEAR, 3), 0);
    EXPECT_LT(calm.pixelsDifferingFrom(CLEAR, 3), PIXELS / 2);
}

// The flare is a hit on the hand-over: a second after the show's start the cloud is back to its
// motes, or nearly (it used to fade over 2.5 s).
void theFlareClearsWithinASecond(const Stills& s)
{
    const double flare = s[0]->addedBrightness(CLEAR), after = s[1]->addedBrightness(CLEAR);
    const double calm = s[2]->addedBrightness(CLEAR);
    std::printf("added brightness at 0.05, 1.0 and 2.9 s: %.2f %.2f %.2f\n", flare, after, calm);
    EXPECT_GE(flare, 5 * calm);
    EXPECT_LT(after, 1.25 * calm);
}

// ---- Texts: where the opening and closing pages must (and must not) be.

// White text over the clear colour and the faint puffs: every channel well above the puffs'.
// Text is drawn white and the finishing pass warms it; the echoes behind the typed year, lifted
// by the glow where they cross its centre, stay bluish: red at most a little under blue.
bool isText(irr::video::SColor c)
{
    return c.getRed() > 215 && c.getGreen() > 215 && c.getBlue() > 215 && c.getRed() + 8 >= c.getBlue();
}

struct Rect {
    int x0, y0, x1, y1; // x1, y1 excluded
};

int count(const Frame& frame, Rect r)
{
    int n = 0;
    for (int y = std::max(r.y0, 0); y < std::min(r.y1, frame.height()); ++y)
        for (int x = std::max(r.x0, 0); x < std::min(r.x1, frame.width()); ++x)
            n += isText(frame.pixel(x, y));
    return n;
}

// Runs of rows in [y0, y1) holding text pixels within [x0, x1): lines of text, as gaps of
// under 5 rows (the dot of an i) do not split a run. (Half-size lines leave 7 rows between a
// descender and the next line's ascender.)
int textBands(const Frame& frame, Rect r)
{
    int bands = 0, unlit = 5;
    for (int y = r.y0; y < r.y1; ++y) {
        const bool lit = count(frame, {r.x0, y, r.x1, y + 1}) >= 3;
        bands += lit && unlit >= 5;
        unlit = lit ? 0 : unlit + 1;
    }
    return bands;
}

// Leftmost and rightmost text columns within the rectangle (-1 when none).
std::pair<int, int> textExtent(const Frame& frame, Rect r)
{
    int left = -1, right = -1;
    for (int x = r.x0; x < r.x1; ++x)
        if (count(frame, {x, r.y0, x + 1, r.y1}) > 0) {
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

constexpr const char* CLOSING_LINE = "(rOOv 20v juhlasikerm\xE4)";

constexpr const char* LAST_CREDIT = "in this potpourri.";

// The real font's numbers, read on the null device.
struct FontMetrics {
    float lineHeight;
    bool umlautGlyph;
    float closingWidth, umlautWidth;
    float lastCreditWidth;
};

FontMetrics measureFont()
{
    device = irr::createDevice(irr::video::EDT_NULL);
    createTextObjects();
    FontMetrics m;
    m.lineHeight = font->getScaledLineHeight(1.0f);
    m.umlautGlyph = font->hasGlyph(228);
    m.closingWidth = font->getTextWidth(CLOSING_LINE, 0.75f, -1);
    m.umlautWidth = m.closingWidth - font->getTextWidth("(rOOv 20v juhlasikerm)", 0.75f, -1);
    m.lastCreditWidth = font->getTextWidth(LAST_CREDIT, 0.5f, -1);
    deleteTextObjects();
    device->drop();
    device = nullptr;
    return m;
}

void yearTypesInAroundTheCentre(const Stills& s)
{
    const Rect title = {440, 180, 840, 300};
    const Frame& before = *s[0];
    const Frame& typed = *s[1];
    EXPECT_LT(count(before, title), 30) << "nothing typed before 3.716 s";
    EXPECT_GT(count(typed, title), 3000);
    // "1 9 9 2" centred on x = 640: about as much text left of the centre as right of it.
    const auto [left, right] = textExtent(typed, title);
    EXPECT_NEAR((left + right) / 2.0, 640, 12);
}

// Column runs of text pixels within the rectangle: the glyphs of a line, where none touch.
std::vector<std::pair<int, int>> textColumns(const Frame& frame, Rect r)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = r.x0; x < r.x1; ++x) {
        if (count(frame, {x, r.y0, x + 1, r.y1}) == 0)
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

// The white a reader sees between two glyphs: the mean over the rows of the white between the
// left one's rightmost and the right one's leftmost text pixel, each side counting at most
// `depth` in from its outermost column (an open side reads as white only so deep).
double opticalGap(const Frame& frame, std::pair<int, int> left, std::pair<int, int> right, int y0, int y1,
                  int depth)
{
    double sum = 0;
    for (int y = y0; y < y1; ++y) {
        int edgeLeft = left.second - depth, edgeRight = right.first + depth;
        for (int x = left.second; x > left.second - depth; --x)
            if (isText(frame.pixel(x, y))) {
                edgeLeft = x;
                break;
            }
        for (int x = right.first; x < right.first + depth; ++x)
            if (isText(frame.pixel(x, y))) {
                edgeRight = x;
                break;
            }
        sum += edgeRight - edgeLeft - 1;
    }
    return sum / (y1 - y0);
}

// "1 9 9 2" and "2 0 1 2": the white between each figure and the next is the same, so the year
// reads as four figures, not as "19 92" or "20 12".
void yearFiguresStandEvenlyApart(const Stills& s)
{
    for (const auto& frame : s) {
        const Rect title = {340, 150, 940, 330};
        int top = -1, bottom = -1;
        for (int y = title.y0; y < title.y1; ++y)
            if (count(*frame, {title.x0, y, title.x1, y + 1}) >= 3) {
                top = top < 0 ? y : top;
                bottom = y + 1;
            }
        ASSERT_GT(bottom - top, 40) << "a year typed at full size";
        const auto figures = textColumns(*frame, {title.x0, top, title.x1, bottom});
        ASSERT_EQ(figures.size(), 4u);
        // The figures' depth is 0.15 em of the full-size title.
        const int depth = static_cast<int>(std::lround(0.15 * (bottom - top) / 0.7));
        std::vector<double> gaps;
        for (size_t i = 0; i + 1 < figures.size(); ++i)
            gaps.push_back(opticalGap(*frame, figures[i], figures[i + 1], top, bottom, depth));
        const auto [narrowest, widest] = std::minmax_element(gaps.begin(), gaps.end());
        std::printf("white between the figures: %.1f %.1f %.1f\n", gaps[0], gaps[1], gaps[2]);
        EXPECT_LE(*widest - *narrowest, 0.05 * *widest) << *narrowest << " to " << *widest;
    }
}

void threeLinesBelowTheYearThenTheFootnoteAtTheBottom(const Stills& s)
{
    const Frame& lines = *s[0];
    const Frame& footnote = *s[1];
    EXPECT_EQ(textBands(lines, {540, 360, 740, 600}), 3);
    EXPECT_LT(count(lines, {540, 300, 740, 360}), 30) << "nothing of the block above y 360";
    EXPECT_LT(count(lines, {0, 600, 1280, 720}), 30) << "no footnote before 12.21 s";
    // The quarter-size footnote sits on y = 684.
    EXPECT_GT(count(footnote, {340, 650, 940, 684}), 500);
    EXPECT_LT(count(footnote, {0, 686, 1280, 720}), 30);
}

void thanksRiseIntoViewThenTheCreditsFollow(const Stills& s)
{
    const Frame& rising = *s[0];
    const Frame& late = *s[1];
    const int thanksTop = static_cast<int>(720 - scrollAt(175.0));
    EXPECT_LT(count(rising, {0, 470, 1280, thanksTop}), 30) << "below the lower block";
    EXPECT_GT(count(rising, {240, thanksTop, 1040, 720}), 3000) << "Thanks for watching";
    // At 190 s the thanks' two empty lines lie on screen, the credits right below them
    // (drawn additively, their pale yellow saturates to white over the blue).
    const float line = measureFont().lineHeight * 0.75f;
    const int creditsTop = static_cast<int>(720 - scrollAt(190.0) + 6 * line);
    EXPECT_LT(count(late, {0, creditsTop - int(2 * line) + 10, 1280, creditsTop}), 30);
    // All six credit lines: the font's line distance is set so they are whole on screen by then.
    EXPECT_EQ(textBands(late, {100, creditsTop, 1180, 720}), 6);
}

// From 192 s to the end the credits stand whole on screen: no text in the bottom 5 %, all six
// lines below the thank-you block, the last as wide as its measure.
void creditsStandWholeAboveTheBottomMargin(const Stills& s)
{
    const FontMetrics metrics = measureFont();
    const double times[] = {192.0, 194.9};
    const int margin = LAYOUT_HEIGHT - LAYOUT_HEIGHT / 20;
    for (size_t i = 0; i < s.size(); ++i) {
        const Frame& frame = *s[i];
        EXPECT_LT(count(frame, {0, margin, 1280, 720}), 30) << "text in the bottom 5 % at " << times[i];
        const int top = static_cast<int>(720 - scrollAt(times[i]) + 6 * metrics.lineHeight * 0.75f);
        ASSERT_GE(top, 0) << "the first credit line is above the top edge";
        EXPECT_EQ(textBands(frame, {100, top, 1180, margin}), 6) << times[i];
        const float line = metrics.lineHeight * 0.5f;
        const int last = static_cast<int>(top + 5 * line);
        const auto [left, right] = textExtent(frame, {0, last, 1280, static_cast<int>(last + line)});
        EXPECT_NEAR(right - left, metrics.lastCreditWidth, 8) << times[i];
        EXPECT_NEAR((left + right) / 2.0, 640, 6) << times[i];
    }
}

// With the real font: "ä" has a glyph, and the closing line drawn at 190 s is as wide as its
// measure with the ä (a skipped byte would make it narrower by the ä's advance).
void umlautOfTheClosingLineIsDrawn(const Stills& s)
{
    const FontMetrics metrics = measureFont();
    ASSERT_TRUE(metrics.umlautGlyph);
    EXPECT_GT(metrics.umlautWidth, 30);
    const float line = metrics.lineHeight * 0.75f;
    const int top = static_cast<int>(720 - scrollAt(190.0) + 3 * line);
    const auto [left, right] = textExtent(*s[0], {0, top, 1280, top + int(line)});
    EXPECT_NEAR(right - left, metrics.closingWidth, 8);
    EXPECT_NEAR((left + right) / 2.0, 640, 6);
}

// ---- Scenes: mostly scene rather than the clear colour, lit, moving, aimed where they should.

void fillsTheScreen(const Stills& s)
{
    for (const auto& frame : s)
        EXPECT_GT(frame->pixelsDifferingFrom(CLEAR, 10), PIXELS * 9 / 10);
}

void ostrelFillsTheScreenAndMoves(const Stills& s)
{
    fillsTheScreen(s);
    int changed = 0;
    for (int y = 0; y < 720; y += 4)
        for (int x = 0; x < 1280; x += 4)
            changed += s[0]->pixel(x, y).color != s[1]->pixel(x, y).color;
    EXPECT_GT(changed, (1280 / 4) * (720 / 4) / 4);
}

// Distinct colours among every 8th pixel, each channel cut to 32 levels.
size_t colourCount(const Frame& frame)
{
    std::set<irr::u32> colours;
    for (int y = 0; y < frame.height(); y += 8)
        for (int x = 0; x < frame.width(); x += 8) {
            const irr::video::SColor c = frame.pixel(x, y);
            colours.insert((c.getRed() >> 3) << 10 | (c.getGreen() >> 3) << 5 | (c.getBlue() >> 3));
        }
    return colours.size();
}

// Quorv and Bramsk in the middle of each: lit rather than a silhouette, textured and coloured
// rather than flat.
void quorvAndBramskAreLitTexturedScenes(const Stills& s)
{
    fillsTheScreen(s);
    for (const auto& frame : s) {
        EXPECT_GT(frame->addedBrightness(BLACK), 150.0); // of 765: lit, not a silhouette
        EXPECT_GT(colourCount(*frame), 200u);
    }
}

// Mean red, green and blue over a square of `half` pixels either side of the screen centre.
void centreMean(const Frame& frame, int half, double rgb[3])
{
    rgb[0] = rgb[1] = rgb[2] = 0;
    for (int y = 360 - half; y < 360 + half; ++y) {
        for (int x = 640 - half; x < 640 + half; ++x) {
            const irr::video::SColor c = frame.pixel(x, y);
            rgb[0] += c.getRed(), rgb[1] += c.getGreen(), rgb[2] += c.getBlue();
        }
    }
    for (int i = 0; i < 3; ++i)
        rgb[i] /= 4.0 * half * half;
}

// The camera aims at the drone, lit and glowing brighter than the hall around it, and at the
// pink brain.
void vopAndPlimsoAreLitWithTheirSubjectInTheMiddle(const Stills& s)
{
    fillsTheScreen(s);
    for (const auto& frame : s)
        EXPECT_GT(frame->addedBrightness(BLACK), 120.0) << "lit, not dark";
    const Frame& vop = *s[0];
    const Frame& plimso = *s[1];
    double rgb[3];
    centreMean(vop, 30, rgb);
    EXPECT_GT(rgb[0] + rgb[1] + rgb[2], vop.addedBrightness(BLACK) + 150) << "drone at the centre of the Vop frame";
    centreMean(plimso, 40, rgb);
    EXPECT_GT(rgb[0], 110.0) << "brain at the centre of the Plimso frame";
    EXPECT_GT(rgb[0], rgb[1]);
}

// Pixels of a region tinted by the shadow colour (0x88331155 over whatever lies below): blue
// well above green, red and green held down.
int shadowTinted(const Frame& frame, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const irr::video::SColor p = frame.pixel(x, y);
            n += p.getBlue() > p.getGreen() + 25 && p.getRed() < 140 && p.getGreen() < 100;
        }
    }
    return n;
}

// The camera chases 4 units above the fighter: in the trench run (125 s) its stencil shadow
// darkens the floor below the middle with the shadow colour's violet.
void wendrixAndZarnelFillTheScreenAndTheFighterCastsItsShadow(const Stills& s)
{
    fillsTheScreen(s);
    const int tinted = shadowTinted(*s[1], 380, 420, 760, 620);
    std::printf("shadow-tinted pixels at 125 s: %d\n", tinted);
    EXPECT_GT(tinted, 4000);
}

// Bramsk's camera starts 1.5 units above the board's centre, looking straight down: there the
// compass rose fills the frame with crisp outlines. A board texture magnified ten times shows a
// smooth smear with no such edge: neighbours differing by more than 40 levels a channel (the
// finishing pass's shoulder softens the outlines a little; the old smear gives none even at 30).
void bramskStartsOnACrispBoard(const Stills& s)
{
    const Frame& f = *s[0];
    int edges = 0;
    for (int y = 0; y < f.height(); y += 4) {
        for (int x = 1; x < f.width(); ++x) {
            const irr::video::SColor a = f.pixel(x - 1, y), b = f.pixel(x, y);
            const int step = static_cast<int>(a.getRed() + a.getGreen() + a.getBlue()) -
                             static_cast<int>(b.getRed() + b.getGreen() + b.getBlue());
            edges += std::abs(step) > 120;
        }
    }
    std::printf("sharp steps in Bramsk's first view: %d\n", edges);
    EXPECT_GT(edges, 100);
}

// ---- The finishing pass: over the opening's even background, the vignette darkens the corners.

// Mean of the three channels over a square of `half` pixels either side of (x, y).
double meanAround(const Frame& frame, int x, int y, int half)
{
    double sum = 0;
    for (int j = y - half; j < y + half; ++j)
        for (int i = x - half; i < x + half; ++i)
            sum += frame.pixel(i, j).getRed() + frame.pixel(i, j).getGreen() + frame.pixel(i, j).getBlue();
    return sum / (3.0 * 4 * half * half);
}

// Each corner darker than the centre by a tenth at least (drawn without the finishing pass,
// the clear colour is the same everywhere; the motes are too few to tip a square's mean).
double cornerToCentre(const Frame& frame)
{
    const double centre = meanAround(frame, 640, 360, 40);
    double brightest = 0;
    for (int x : {40, 1240})
        for (int y : {40, 680})
            brightest = std::max(brightest, meanAround(frame, x, y, 40));
    return brightest / centre;
}

void cornersOfTheOpeningAreDarkerThanItsCentre(const Stills& s)
{
    std::printf("brightest corner to centre at 2.9 s: %.3f\n", cornerToCentre(*s[0]));
    EXPECT_LT(cornerToCentre(*s[0]), 0.9);
}

// ---- The table: each check, the demo times (seconds) of its stills, in the order it reads them.

struct RenderedCase {
    const char* name;
    std::vector<double> times;
    void (*check)(const Stills&);
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const RenderedCase& c, std::ostream* os)
{
    *os << c.name;
}

const RenderedCase CASES[] = {
    {"PuffsFlareAtAHandOverAndStayFaintlyVisibleBetween", {0.05, 2.9}, puffsFlareAtAHandOverAndStayFaintlyVisibleBetween},
    {"TheFlareClearsWithinASecond", {0.05, 1.0, 2.9}, theFlareClearsWithinASecond},
    {"CornersOfTheOpeningAreDarkerThanItsCentre", {2.9}, cornersOfTheOpeningAreDarkerThanItsCentre},
    {"YearTypesInAroundTheCentre", {3.6, 5.4}, yearTypesInAroundTheCentre},
    {"YearFiguresStandEvenlyApart", {12, 170}, yearFiguresStandEvenlyApart},
    {"ThreeLinesBelowTheYearThenTheFootnoteAtTheBottom", {9.6, 12.3}, threeLinesBelowTheYearThenTheFootnoteAtTheBottom},
    {"OstrelFillsTheScreenAndMoves", {35, 45}, ostrelFillsTheScreenAndMoves},
    {"QuorvAndBramskAreLitTexturedScenes", {60, 76}, quorvAndBramskAreLitTexturedScenes},
    {"BramskStartsOnACrispBoard", {68.1}, bramskStartsOnACrispBoard},
    {"VopAndPlimsoAreLitWithTheirSubjectInTheMiddle", {93, 106}, vopAndPlimsoAreLitWithTheirSubjectInTheMiddle},
    {"WendrixAndZarnelFillTheScreenAndTheFighterCastsItsShadow", {115, 125, 145},
     wendrixAndZarnelFillTheScreenAndTheFighterCastsItsShadow},
    {"ThanksRiseIntoViewThenTheCreditsFollow", {175, 190}, thanksRiseIntoViewThenTheCreditsFollow},
    {"UmlautOfTheClosingLineIsDrawn", {190}, umlautOfTheClosingLineIsDrawn},
    {"CreditsStandWholeAboveTheBottomMargin", {192, 194.9}, creditsStandWholeAboveTheBottomMargin},
};

// The puff comparison's stills over the whole show: ten with the cloud at rest between hand-overs
// and ten in a flare at them. The fitted puffs come from the shared capture; a capture of stills
// draws only its stills, so the squares' own capture is as short.
const std::vector<double> PUFF_TIMES = {6, 22, 40, 60, 76, 93, 106, 120, 145, 180,
    0.05, 14.4, 29.8, 51, 67.95, 84.96, 101.96, 110.44, 135.93, 152.94};

// The still's file as jubilee-capture names it (demo time in whole ms), in `folder`.
std::string stillPath(double seconds, const std::string& folder = STILLS)
{
    const long ms = std::lround(seconds * 1000);
    char name[32];
    std::snprintf(name, sizeof name, "/%03ld.%03ld.png", ms / 1000, ms % 1000);
    return folder + name;
}

// The times, comma-separated, as --frames takes them.
std::string timeList(const std::set<long>& ms)
{
    std::string list;
    for (long m : ms)
        list += (list.empty() ? "" : ",") + std::to_string(m / 1000.0);
    return list;
}

std::set<long> wholeMs(const std::vector<double>& times)
{
    std::set<long> ms;
    for (double t : times)
        ms.insert(std::lround(t * 1000));
    return ms;
}

// The first scene hand-over, Ostrel's last frames over Quorv's first.
const std::vector<double> HAND_OVER_TIMES = {51.5, 52.95};

// Every case's times, the puff comparison's and the hand-over's.
std::string allTimes()
{
    std::set<long> ms = wholeMs(PUFF_TIMES);
    for (double t : HAND_OVER_TIMES)
        ms.insert(std::lround(t * 1000));
    for (const RenderedCase& c : CASES)
        for (double t : c.times)
            ms.insert(std::lround(t * 1000));
    return timeList(ms);
}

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

// Run by CTest before any check (FIXTURES_SETUP); stills of an earlier run are removed first,
// so a failed capture cannot leave old frames for the checks to judge.
TEST(RenderedCapture, AllStills)
{
    ASSERT_EQ(std::system(("rm -rf " + STILLS).c_str()), 0);
    std::string errors;
    ASSERT_TRUE(captureStills(makeDemoFolder(false), allTimes(), STILLS, &errors)) << errors;
}

// Run by CTest under xvfb-run after the capture: the fitted puffs look as the whole texture
// squares (--puff-squares) did, at rest and in a flare.
TEST(PuffsRendered, FittedPuffsLookAsWholeTextureSquaresAtRestAndInAFlare)
{
    const std::string folder = makeDemoFolder(false);
    std::string errors;
    ASSERT_TRUE(captureStills(folder, timeList(wholeMs(PUFF_TIMES)), folder + "/squares", &errors,
                              {"--puff-squares"})) << errors;
    for (double t : PUFF_TIMES) {
        const Frame fitted(stillPath(t)), squares(stillPath(t, folder + "/squares"));
        ASSERT_TRUE(fitted.loaded()) << stillPath(t) << ": run RenderedCapture.AllStills first";
        ASSERT_TRUE(squares.loaded()) << t;
        EXPECT_LE(meanDifference(fitted, squares), 2.0) << t;
    }
}

// Pixels where some channel differs by more than `tolerance`.
int pixelsDiffering(const Frame& a, const Frame& b, int tolerance)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const irr::video::SColor p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::abs(int(p.getRed()) - int(q.getRed())) > tolerance
                 || std::abs(int(p.getGreen()) - int(q.getGreen())) > tolerance
                 || std::abs(int(p.getBlue()) - int(q.getBlue())) > tolerance;
        }
    }
    return n;
}

// Run by CTest under xvfb-run after the capture: while Ostrel's last frames and Quorv's first
// are both drawn, the alley, drawn second, covers the whole picture: the same frame as with no
// Ostrel at all (its scene file taken out of the archive, so its row is dropped). With the two
// scenes sharing one depth buffer, the Ostrel shells cut a disc out of the alley (15 % of the
// pixels off by more than 24 levels).
TEST(HandOverRendered, TheAlleyDrawnSecondCoversTheSceneBeforeIt)
{
    const std::string folder = makeDemoFolder(false);
    const std::string zip = folder + "/data/oldies.zip";
    const std::string strip = "rm " + zip + " && cp " + std::string(JUBILEE_BUILD_DIR) + "/data/oldies.zip " + zip
                              + " && zip -q -d " + zip + " data/oldies/ostrel.irr";
    ASSERT_EQ(std::system(strip.c_str()), 0) << strip;
    std::string errors;
    ASSERT_TRUE(captureStills(folder, timeList(wholeMs(HAND_OVER_TIMES)), folder + "/alone", &errors))
        << errors;
    EXPECT_NE(errors.find("Can't init Fx: fx_ostrel"), std::string::npos) << "Ostrel still drew: " << errors;
    for (double t : HAND_OVER_TIMES) {
        const Frame both(stillPath(t)), alone(stillPath(t, folder + "/alone"));
        ASSERT_TRUE(both.loaded()) << stillPath(t) << ": run RenderedCapture.AllStills first";
        ASSERT_TRUE(alone.loaded()) << t;
        EXPECT_LT(pixelsDiffering(both, alone, 24), PIXELS / 1000) << t;
    }
}

// A finishing-pass shader that is missing or does not compile: one report naming the file (and
// the compiler's first line), and the show is drawn without the pass.
struct BrokenShader {
    const char* name;
    const char* file;     // under data/
    const char* contents; // null: the file is missing
    const char* report;
};

const BrokenShader BROKEN_SHADERS[] = {
    {"missing", "finish.fs", nullptr, "Error: Finishing pass: cannot read data/finish.fs"},
    {"not GLSL", "finish_blur.fs", "#version 120\nvoid main() { gl_FragColor = vec4(nothing); }\n",
     "Error: Finishing pass: data/finish_blur.fs does not compile: 0:2("},
};

TEST(FinishingPassRendered, ABrokenShaderIsReportedOnceAndTheShowIsDrawnWithoutThePass)
{
    for (const BrokenShader& broken : BROKEN_SHADERS) {
        SCOPED_TRACE(broken.name);
        const std::string folder = makeDemoFolder(false);
        const std::string path = folder + "/data/" + broken.file;
        ASSERT_EQ(std::remove(path.c_str()), 0) << path;
        if (broken.contents) {
            FILE* f = std::fopen(path.c_str(), "w");
            ASSERT_TRUE(f);
            std::fputs(broken.contents, f);
            std::fclose(f);
        }
        std::string errors;
        ASSERT_TRUE(captureStills(folder, "2.9", folder + "/plain", &errors)) << errors;
        const size_t first = errors.find(broken.report);
        ASSERT_NE(first, std::string::npos) << errors;
        EXPECT_EQ(errors.find("Finishing pass", first + std::strlen(broken.report)), std::string::npos)
            << "more than one report: " << errors;
        const Frame plain(stillPath(2.9, folder + "/plain")), finished(stillPath(2.9));
        ASSERT_TRUE(plain.loaded());
        ASSERT_TRUE(finished.loaded()) << stillPath(2.9) << ": run RenderedCapture.AllStills first";
        // The opening as drawn: the clear colour, corners as bright as the centre, and the
        // same motes as in the finished frame.
        EXPECT_GT(plain.pixelsDifferingFrom(CLEAR, 3), 0);
        EXPECT_LT(plain.pixelsDifferingFrom(CLEAR, 3), PIXELS / 2);
        EXPECT_NEAR(cornerToCentre(plain), 1.0, 0.02);
        EXPECT_LT(cornerToCentre(finished), 0.9);
    }
}

class RenderedFrames : public ::testing::TestWithParam<RenderedCase> {};

TEST_P(RenderedFrames, Hold)
{
    Stills stills;
    for (double t : GetParam().times) {
        stills.push_back(std::make_unique<Frame>(stillPath(t)));
        ASSERT_TRUE(stills.back()->loaded()) << stillPath(t) << ": run RenderedCapture.AllStills first";
    }
    GetParam().check(stills);
}

INSTANTIATE_TEST_SUITE_P(Show, RenderedFrames, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<RenderedCase>& info) { return info.param.name; });

} // namespace
