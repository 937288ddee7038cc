// The opening and closing pages as drawing calls: a recording font stands in for the bitmap
// font, so the titles, echoes, blocks, fades, scroll and credits placement are checked by text,
// position, flags, scale, colour and blend mode. The effects' init and deinit run on the null
// device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/demo.h"
#include "core/fx.h"
#include "core/text_objects.h"
#include "fx/effects.h"
#include "fx/text_fx.h"
#include "test_support.h"

namespace {

struct DrawCall {
    bool box;  // drawBox, else drawText
    bool nested; // a line drawText made by drawBox
    std::string text;
    float x, y;
    int flags;
    float scale;
    float boxWidth;
    ColorBytes color;
    int blendMode;
    int lines; // what drawBox returned
};

// Fixed-pitch glyphs for every code; drawBox breaks lines with the real layout code.
class RecordingFont : public Font {
public:
    bool load() override { return true; }
    bool reload() override { return true; }
    void setSpacing(int pixels) override { spacing = pixels; }
    int getSpacing() override { return spacing; }
    float getScaledLineHeight(float scale) override { return LINE_HEIGHT * scale; }
    int getLineHeight() override { return LINE_HEIGHT; }
    bool hasGlyph(int) override { return true; }
    float getTextWidth(const char* text, float scale, int length) override
    {
        return glyphWidth * scale * static_cast<float>(cut(text, length).size());
    }
    float drawText(float x, float y, const char* text, int flags, float scale,
                   const ColorBytes* color, int length) override
    {
        calls.push_back({false, boxDepth > 0, cut(text, length), x, y, flags, scale, 0, *color,
                         blendMode, 0});
        return getTextWidth(text, scale, length);
    }
    int drawBox(float x, float y, const char* text, int flags, float scale, float boxWidth,
                const ColorBytes* color, int length) override
    {
        // Length 0 means the whole text for a box.
        calls.push_back({true, false, cut(text, length > 0 ? length : -1), x, y, flags, scale,
                         boxWidth, *color, blendMode, 0});
        const size_t index = calls.size() - 1;
        ++boxDepth;
        const int lines = Font::drawBox(x, y, text, flags, scale, boxWidth, color, length);
        --boxDepth;
        calls[index].lines = lines;
        return lines;
    }

    // The top-level calls (not the lines a box draws).
    std::vector<DrawCall> topLevel() const
    {
        std::vector<DrawCall> out;
        for (const DrawCall& c : calls)
            if (!c.nested)
                out.push_back(c);
        return out;
    }

    static constexpr int LINE_HEIGHT = 100;
    float glyphWidth = 10;
    std::vector<DrawCall> calls;

private:
    static std::string cut(const char* text, int length)
    {
        const size_t n = std::strlen(text);
        return std::string(text, length < 0 ? n : std::min(n, static_cast<size_t>(length)));
    }
    int boxDepth = 0;
};

constexpr double START_HOLD_END = 14.33, END_HOLD_END = 195.0;
constexpr int CENTRED = DRAW_HCENTER | DRAW_VCENTER;

// Top-level calls of one frame of a page at `time` (timeMs taken as whole ms of it).
std::vector<DrawCall> startPage(double time, RecordingFont& font)
{
    drawStartPage(&font, time, static_cast<int>(std::lround(time * 1000)), START_HOLD_END);
    EXPECT_EQ(font.blendMode, BLEND_ALPHA) << "a page leaves the font alpha-blending";
    return font.topLevel();
}

std::vector<DrawCall> endPage(double time, RecordingFont& font)
{
    drawEndPage(&font, time, static_cast<int>(std::lround(time * 1000)), END_HOLD_END);
    EXPECT_EQ(font.blendMode, BLEND_ALPHA) << "a page leaves the font alpha-blending";
    return font.topLevel();
}

// The opening page: title, 8 echoes, lower block, then the footnote when due.
// The closing page: title, 8 echoes, lower block, thank-you block, credits.
enum { TITLE = 0, FIRST_ECHO = 1, BLOCK = 9, FOOTNOTE = 10, THANKS = 10, CREDITS = 11 };

TEST(TextPages, TitlesTypeInAtTheirMilliseconds)
{
    const struct {
        bool closing;
        int timeMs;
        const char* title;
    } cases[] = {
        {false, 3715, ""},          {false, 3716, "1 "},        {false, 4248, "1 "},
        {false, 4249, "1 9 9"},     {false, 5308, "1 9 9"},     {false, 5309, "1 9 9 2"},
        {false, -1, ""},            {true, 156648, ""},         {true, 156649, "2 "},
        {true, 157182, "2 0 1"},    {true, 158241, "2 0 1"},    {true, 158242, "2 0 1 2"},
        {true, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeMs);
        RecordingFont font;
        const double time = c.timeMs / 1000.0;
        const auto calls = c.closing ? endPage(time, font) : startPage(time, font);
        ASSERT_GE(calls.size(), 10u);
        for (int i = TITLE; i < BLOCK; ++i) {
            EXPECT_FALSE(calls[i].box);
            EXPECT_EQ(calls[i].text, c.title);
            EXPECT_EQ(calls[i].flags, CENTRED);
            EXPECT_EQ(calls[i].x, 640);
        }
    }
}

TEST(TextPages, TitleIsOpaqueAndAlphaBlendedItsEchoesAdditive)
{
    RecordingFont font;
    const auto calls = startPage(3.716, font);
    const DrawCall& title = calls[TITLE];
    EXPECT_EQ(title.text, "1 "); // measured whole, so the trailing space shifts it left
    EXPECT_EQ(title.y, 240);
    EXPECT_EQ(title.scale, 1.0f);
    EXPECT_EQ(title.blendMode, BLEND_ALPHA);
    EXPECT_EQ(title.color.r, 255);
    EXPECT_EQ(title.color.g, 255);
    EXPECT_EQ(title.color.b, 255);
    EXPECT_EQ(title.color.a, 255);
    for (int i = FIRST_ECHO; i < BLOCK; ++i)
        EXPECT_EQ(calls[i].blendMode, BLEND_ADD) << i;
}

// The echoes repeat every 10 s: those of `calls` are the ones of `earlier` (the same page 10 s
// before, at full strength), faded by `fade`, at height `y`.
void expectEchoesOf(const std::vector<DrawCall>& calls, const std::vector<DrawCall>& earlier, float fade, float y)
{
    for (int i = FIRST_ECHO; i < BLOCK; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(calls[i].scale, earlier[i].scale);
        EXPECT_NEAR(calls[i].color.a, earlier[i].color.a * fade, 1.0);
        EXPECT_EQ(calls[i].color.r, 255);
        EXPECT_EQ(calls[i].y, y);
    }
}

TEST(TextPages, EchoesSpreadEvenlyInPhase)
{
    RecordingFont font;
    const auto calls = startPage(5.0, font);
    // Phase 0.5: scale 1.5^3, alpha 0.1 of full.
    EXPECT_FLOAT_EQ(calls[FIRST_ECHO].scale, 3.375f);
    EXPECT_EQ(calls[FIRST_ECHO].color.a, 25);
    // A wrapped phase starts small again: at 5.0 the copy i = 4 has phase 0.
    EXPECT_FLOAT_EQ(calls[FIRST_ECHO + 4].scale, 1.0f);
    EXPECT_EQ(calls[FIRST_ECHO + 4].color.a, 51);
    // Each echo is where the one before it will be an eighth of the 10 s cycle later.
    RecordingFont laterFont;
    const auto later = startPage(5.0 + 1.25, laterFont);
    for (int i = FIRST_ECHO; i + 1 < BLOCK; ++i) {
        EXPECT_NEAR(calls[i + 1].scale, later[i].scale, 1e-4) << i;
        EXPECT_NEAR(calls[i + 1].color.a, later[i].color.a, 1.0) << i;
    }
}

TEST(TextPages, LowerBlockGrowsLineByLineAndFootnoteFollows)
{
    const struct {
        int timeMs;
        const char* block;
        bool footnote;
    } cases[] = {{8493, "", false},
                 {8494, "rOOv\n", false},
                 {8757, "rOOv\nis\n", false},
                 {9557, "rOOv\nis\nborn*\n", false},
                 {12209, "rOOv\nis\nborn*\n", false},
                 {12210, "rOOv\nis\nborn*\n", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeMs);
        RecordingFont font;
        const auto calls = startPage(c.timeMs / 1000.0, font);
        ASSERT_EQ(calls.size(), c.footnote ? 11u : 10u);
        const DrawCall& block = calls[BLOCK];
        EXPECT_TRUE(block.box);
        EXPECT_EQ(block.text, c.block);
        EXPECT_EQ(block.x, 640);
        EXPECT_EQ(block.y, 360);
        EXPECT_EQ(block.flags, DRAW_HCENTER);
        EXPECT_EQ(block.scale, 0.5f);
        EXPECT_EQ(block.boxWidth, 0.0f);
        EXPECT_EQ(block.blendMode, BLEND_ADD);
        EXPECT_EQ(block.color.a, 255);
        if (!c.footnote)
            continue;
        const DrawCall& note = calls[FOOTNOTE];
        EXPECT_EQ(note.text, "* originally known as gOmbUs tuotanto");
        EXPECT_EQ(note.x, 640);
        EXPECT_EQ(note.y, 684);
        EXPECT_EQ(note.flags, DRAW_HCENTER | DRAW_BOTTOM);
        EXPECT_EQ(note.scale, 0.25f);
        EXPECT_EQ(note.blendMode, BLEND_ADD);
    }
}

TEST(TextPages, OpeningFadesOutInTheSecondAfterItsHold)
{
    const struct {
        double time;
        float fade;
    } cases[] = {{14.33, 1.0f}, {14.83, 0.5f}, {15.33, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        RecordingFont font;
        const auto calls = startPage(c.time, font);
        const int alpha = static_cast<int>(c.fade * 255.0f);
        EXPECT_EQ(calls[TITLE].color.a, alpha);
        EXPECT_EQ(calls[BLOCK].color.a, alpha);
        EXPECT_EQ(calls[FOOTNOTE].color.a, alpha);
        RecordingFont earlierFont;
        expectEchoesOf(calls, startPage(c.time - 10, earlierFont), c.fade, 240);
    }
}

TEST(TextPages, ClosingPageScrollsUpWithAnEase)
{
    const struct {
        double time;
        float scroll;
    } cases[] = {{160.0, 0.0f}, {169.93, 0.0f}, {182.465, 500.0f}, {195.0, 1000.0f}};
    float previousThanks = 1e9f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        RecordingFont font;
        const auto calls = endPage(c.time, font);
        ASSERT_EQ(calls.size(), 12u);
        EXPECT_NEAR(calls[TITLE].y, 240 - c.scroll, 0.05);
        EXPECT_NEAR(calls[FIRST_ECHO + 3].y, 240 - c.scroll, 0.05);
        EXPECT_NEAR(calls[BLOCK].y, 360 - c.scroll, 0.05);
        EXPECT_NEAR(calls[THANKS].y, 720 - c.scroll, 0.05);
        EXPECT_LE(calls[THANKS].y, previousThanks);
        previousThanks = calls[THANKS].y;
    }
    // Ease in: a second after the start it has moved far less than a linear scroll would.
    RecordingFont font;
    EXPECT_GT(endPage(170.93, font)[THANKS].y, 720 - 1000 / 25.07 / 4);
}

TEST(TextPages, ThanksAndCreditsInTheirOwnColoursBelowEachOther)
{
    RecordingFont font;
    const auto calls = endPage(175.0, font);
    const DrawCall &thanks = calls[THANKS], &credits = calls[CREDITS];
    EXPECT_EQ(thanks.text, "Thanks for watching\n\nrOOv 20 yr jubilee vavevadud\n"
                           "(rOOv 20v juhlasikerm\xE4)\n\n");
    EXPECT_EQ(static_cast<unsigned char>(thanks.text[thanks.text.size() - 4]), 0xE4) << "a Windows-1252 byte";
    EXPECT_EQ(credits.text.substr(0, 34), "precis+code: gOmbUs & saLvOmurkkE\n");
    EXPECT_EQ(credits.text.substr(credits.text.size() - 18), "in this potpourri.");
    for (const DrawCall* c : {&thanks, &credits}) {
        EXPECT_TRUE(c->box);
        EXPECT_EQ(c->x, 640);
        EXPECT_EQ(c->flags, DRAW_HCENTER);
        EXPECT_EQ(c->boxWidth, 1216.0f);
        EXPECT_EQ(c->blendMode, BLEND_ADD);
    }
    EXPECT_EQ(thanks.scale, 0.75f);
    EXPECT_EQ(credits.scale, 0.5f);
    EXPECT_EQ(thanks.color.r + thanks.color.g + thanks.color.b + thanks.color.a, 4 * 255);
    EXPECT_EQ(credits.color.r, 238);
    EXPECT_EQ(credits.color.g, 238);
    EXPECT_EQ(credits.color.b, 170);
    EXPECT_EQ(credits.color.a, 255);
}

TEST(TextPages, CreditsStartBelowTheThanksLastLine)
{
    // Narrow glyphs: six lines (four text, two empty). Glyphs wider than a quarter of the box
    // wrap words onto lines of their own: the credits move down with every extra line.
    const struct {
        float glyphWidth;
        int minLines, maxLines;
    } cases[] = {{10, 6, 6}, {400, 7, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glyphWidth);
        RecordingFont font;
        font.glyphWidth = c.glyphWidth;
        const auto calls = endPage(175.0, font);
        const int lines = calls[THANKS].lines;
        EXPECT_GE(lines, c.minLines);
        EXPECT_LE(lines, c.maxLines);
        const float lineHeight = RecordingFont::LINE_HEIGHT * 0.75f;
        EXPECT_NEAR(calls[CREDITS].y - calls[THANKS].y, lines * lineHeight, 0.01);
    }
}

TEST(TextPages, ClosingFadeSparesThanksAndCredits)
{
    const struct {
        double time;
        int alpha;
    } cases[] = {{193.9, 255}, {194.5, 127}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        RecordingFont font;
        const auto calls = endPage(c.time, font);
        EXPECT_EQ(calls[TITLE].color.a, c.alpha);
        EXPECT_EQ(calls[BLOCK].color.a, c.alpha);
        EXPECT_EQ(calls[THANKS].color.a, 255);
        EXPECT_EQ(calls[CREDITS].color.a, 255);
        RecordingFont earlierFont;
        expectEchoesOf(calls, endPage(c.time - 10, earlierFont), c.alpha == 255 ? 1.0f : 0.5f, calls[TITLE].y);
    }
}

TEST(TextPages, ColourBytesTruncateAndKeepTheLowByte)
{
    const struct {
        float value;
        int byte;
    } cases[] = {{1.0f, 255}, {0.5f, 127}, {0.1f, 25}, {0.0f, 0}, {1.5f, 126}, {-0.5f, 129}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const ColorBytes bytes = toColorBytes(c.value, 0, 1, c.value);
        EXPECT_EQ(bytes.r, c.byte);
        EXPECT_EQ(bytes.a, c.byte);
        EXPECT_EQ(bytes.g, 0);
        EXPECT_EQ(bytes.b, 255);
    }
}

TEST(TextEffects, InitNeedsTheDevice)
{
    ASSERT_EQ(device, nullptr);
    for (Fx* fx : {&startTextsFx, &endTextsFx}) {
        EXPECT_FALSE(fx->init());
        EXPECT_FALSE(fx->initialized);
    }
}

class TextEffectsOnNullDevice : public NullDeviceTest {};

TEST_F(TextEffectsOnNullDevice, InitMakesAnEmptySceneDeinitReleasesIt)
{
    // A scene manager holds the video driver while it lives.
    irr::video::IVideoDriver* driver = device->getVideoDriver();
    createTextObjects();
    const irr::s32 before = driver->getReferenceCount();
    for (Fx* fx : {&startTextsFx, &endTextsFx}) {
        ASSERT_TRUE(fx->init());
        EXPECT_TRUE(fx->initialized);
        EXPECT_GT(driver->getReferenceCount(), before);
        fx->render(-1.0, -1); // the prewarm: nothing due, nothing to fail on
        fx->deinit();
        EXPECT_FALSE(fx->initialized);
        EXPECT_EQ(driver->getReferenceCount(), before);
    }
    deleteTextObjects();
    EXPECT_TRUE(reports.reports().empty());
}

} // namespace
