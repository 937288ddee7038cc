// Text layout with the tiny fixture font on the null device: widths with kerning and spacing,
// pen positions at scale 1 (whole pixels) and 2, escapes, line breaking with and without
// wrapping, vertical alignment of blocks, and glyphs that cannot be drawn.
#include <gtest/gtest.h>

#include "core/demo.h"
#include "test_support.h"
#include "test_text_support.h"

using namespace irr;

namespace {

const ColorBytes WHITE = {255, 255, 255, 255};

class LayoutTest : public NullDeviceTest {
protected:
    void SetUp() override
    {
        NullDeviceTest::SetUp();
        renderer = new RecordingRenderer(device);
        font = makeFont(renderer, writeFont(makeTempFolder(), tinyFontText()));
        ASSERT_TRUE(font->load());
        renderer->begin();
    }
    void TearDown() override
    {
        delete font;
        delete renderer;
        NullDeviceTest::TearDown();
    }
    // Top-left corners of the glyph quads drawn since the last call.
    std::vector<core::vector2df> corners()
    {
        renderer->end();
        std::vector<core::vector2df> out;
        for (const RecordedBatch& b : renderer->batches)
            for (size_t i = 0; i < b.vertices.size(); i += 4)
                out.push_back({b.vertices[i].Pos.X, b.vertices[i].Pos.Y});
        renderer->batches.clear();
        return out;
    }
    // The lines the iterator gives, as strings up to their length or terminating zero (at
    // most 20: an iterator that never ends fails instead of hanging).
    std::vector<std::string> lines(const char* text, float boxWidth, int* lineCount = nullptr,
                                   int limit = 0)
    {
        TextLineIterator it(font, text, 1.0f, boxWidth, limit);
        std::vector<std::string> out;
        const char* start = nullptr;
        int length = 0;
        while (out.size() < 20 && it.next(&start, &length, nullptr))
            out.push_back(std::string(start, strnlen(start, length)));
        if (lineCount)
            *lineCount = it.lineCount;
        return out;
    }
    RecordingRenderer* renderer = nullptr;
    BitmapFont* font = nullptr;
};

TEST_F(LayoutTest, WidthsWithKerningAndSpacing)
{
    const struct {
        const char* text;
        int spacing;
        float scale;
        int length;
        float width;
    } cases[] = {
        {"AV", 0, 1, -1, 12 - 3 + 11},
        {"AV", 2, 1, -1, 12 - 3 + 11 + 2},
        {"A", 0, 1, -1, 12},
        {"A", 2, 1, -1, 12},
        {"AV", 0, 0.5f, -1, 10},
        {"AVA", 0, 1, 2, 20},        // a length limit
        {"AxV", 0, 1, -1, 23},       // a code without glyph breaks kerning
        {"", 2, 1, -1, -2},
        {"A\\\\", 0, 1, -1, 12},     // an escaped backslash has no glyph here
        {"\xE4 b", 0, 1, -1, 8 + 10 + 9},
    };
    for (const auto& c : cases) {
        font->setSpacing(c.spacing);
        EXPECT_FLOAT_EQ(font->getTextWidth(c.text, c.scale, c.length), c.width) << c.text;
    }
}

TEST_F(LayoutTest, PenPositionsAtScaleOneAndTwo)
{
    font->setSpacing(1);
    // Scale 1: whole pixels; V's pen is x + advance of A + spacing + kerning. The returned
    // width sums the advances only.
    EXPECT_FLOAT_EQ(font->drawText(100.7f, 10, "AV", 0, 1.0f, &WHITE, -1), 12 + 1 + 11);
    std::vector<core::vector2df> c = corners();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0], core::vector2df(101, 15));                       // trunc(100.7 + 1)
    EXPECT_EQ(c[1], core::vector2df(float(int(100.7f + 13 - 3 - 1)), 15));

    font->setSpacing(0);
    font->drawText(100.7f, 10, "ab", 0, 1.0f, &WHITE, -1);
    font->drawText(100.7f, 10, "ab", 0, 2.0f, &WHITE, -1);
    c = corners();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_FLOAT_EQ(c[0].X, 100);
    EXPECT_FLOAT_EQ(c[2].X, 100.7f);
    EXPECT_FLOAT_EQ(c[2].Y, 10 + 11 * 2);
    EXPECT_FLOAT_EQ(c[3].X, 100.7f + 16);
}

TEST_F(LayoutTest, AlignmentOfOneLine)
{
    font->drawText(100, 100, "ab", DRAW_HCENTER | DRAW_VCENTER, 1.0f, &WHITE, -1);
    font->drawText(100, 100, "ab", DRAW_RIGHT | DRAW_BOTTOM, 1.0f, &WHITE, -1);
    const std::vector<core::vector2df> c = corners();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0], core::vector2df(91, 80 + 11)); // trunc(100 - 17 / 2)
    EXPECT_EQ(c[2], core::vector2df(100 - 17, 60 + 11));
}

TEST_F(LayoutTest, EscapesInLinesAndBoxes)
{
    EXPECT_EQ(lines("a\\nb", 0), (std::vector<std::string>{"a", "b"}));
    font->drawText(0, 0, "a\\nb", 0, 1.0f, &WHITE, -1);
    std::vector<core::vector2df> c = corners();
    ASSERT_EQ(c.size(), 2u); // the line feed has no glyph and draws nothing
    EXPECT_EQ(c[1].Y, c[0].Y - 11 + 5);
    EXPECT_EQ(font->drawBox(0, 0, "a\\nb", 0, 1.0f, 0, &WHITE, 0), 2);
    c = corners();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1], core::vector2df(0, 40 + 5));
    font->options = 0; // escapes off: the backslash is a character without glyph
    EXPECT_EQ(lines("a\\nb", 0), (std::vector<std::string>{"a\\nb"}));
}

TEST_F(LayoutTest, LineBreaking)
{
    const struct {
        const char* text;
        float box;
        std::vector<std::string> lines;
        int lineCount;
    } cases[] = {
        {"ab\nba\n", 0, {"ab", "ba", ""}, 3},
        {"ab\nba", 0, {"ab", "ba"}, 2},
        {"ab ba ab", 1000, {"ab ba ab"}, 1},
        {"ab ba ab", 40, {"ab ", "ba ab"}, 2},         // the second word wraps back
        {"ab ba", 5, {"ab ", "ba", ""}, 3},            // each word wider than the box
        {"aaaaaaaaaa", 5, {"aaaaaaaaaa", ""}, 2},      // a forced word at the end
        {"ab\nab", 5, {"ab\n", "ab", ""}, 3},        // a forced word keeps its newline
        {"", 0, {}, 0},
        // A word that wraps back at a newline keeps the hard break after it.
        {"aaaa bbbb\naa", 60, {"aaaa ", "bbbb", "aa"}, 3},
        {"aaaa bbbb\\naa", 60, {"aaaa ", "bbbb", "aa"}, 3},
        {"aaaa bbbb\n", 60, {"aaaa ", "bbbb", ""}, 3},
        // A word is measured with all its bytes: the escaped tab's advance pushes it over.
        {"ab b\\tb", 60, {"ab ", "b\\tb"}, 2},
    };
    for (const auto& c : cases) {
        int count = -1;
        EXPECT_EQ(lines(c.text, c.box, &count), c.lines) << c.text << " / " << c.box;
        EXPECT_EQ(count, c.lineCount) << c.text << " / " << c.box;
    }
}

// Line lengths are in bytes, as drawText reads them: a line holding escapes draws every one of
// its characters, with or without wrapping.
TEST_F(LayoutTest, LinesWithEscapesKeepTheirLastCharacters)
{
    const char* text = "a\\tb\\ta\\\\b\nab";
    for (float box : {0.0f, 1000.0f}) {
        SCOPED_TRACE(box);
        EXPECT_EQ(lines(text, box), (std::vector<std::string>{"a\\tb\\ta\\\\b", "ab"}));
        EXPECT_EQ(font->drawBox(0, 0, text, 0, 1.0f, box, &WHITE, 0), 2);
        // a, tab, b, tab, a, b (the backslash has no glyph here), then a, b.
        EXPECT_EQ(corners().size(), 8u);
    }
}

// A length limit ends the text: nothing at or past it is drawn or breaks a line.
TEST_F(LayoutTest, LinesEndAtTheLengthLimit)
{
    const struct {
        const char* text;
        float box;
        int limit;
        std::vector<std::string> lines;
    } cases[] = {
        {"ab\nab", 0, 2, {"ab"}},
        {"ab\nab", 1000, 2, {"ab"}},
        {"ab\nab", 0, 3, {"ab", ""}},
        {"ab bab", 30, 4, {"ab ", "b"}},      // the word wraps back at the limit
        {"ab b\\tb", 1000, 6, {"ab b\\t"}},
        {"ab\\nab", 0, 2, {"ab"}},          // a backslash at the limit opens no escape
        {"ab ab\\n", 12, 5, {"ab ", "ab", ""}}, // forced words, as before a zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.limit));
        EXPECT_EQ(lines(c.text, c.box, nullptr, c.limit), c.lines);
    }
}

TEST_F(LayoutTest, BoxesMeasureAndAlign)
{
    float width = -1, height = -1;
    EXPECT_EQ(font->measureBox(&width, &height, "ab\nb\n", 1.0f, 0, 0), 3);
    EXPECT_FLOAT_EQ(width, 17);
    EXPECT_FLOAT_EQ(height, 120);
    // A box wide enough for every line measures as the unwrapped text does.
    for (const char* text : {"ab\nb\n", "ab\nb", "b\nab ab", "a\\tb\nb"}) {
        float unwrapped = -1, wrapped = -1;
        font->measureBox(&unwrapped, &height, text, 1.0f, 0, 0);
        font->measureBox(&wrapped, &height, text, 1.0f, 1000, 0);
        EXPECT_GT(unwrapped, 0) << text;
        EXPECT_FLOAT_EQ(wrapped, unwrapped) << text;
    }
    width = -1;
    EXPECT_EQ(font->measureBox(&width, &height, "", 1.0f, 0, 0), 0);
    EXPECT_EQ(width, -1); // untouched

    EXPECT_EQ(font->drawBox(640, 300, "a\nb\na", DRAW_VCENTER, 1.0f, 0, &WHITE, 0), 3);
    std::vector<core::vector2df> c = corners();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_FLOAT_EQ(c[0].Y, 300 - 60 + 11); // three lines of 40 centred on y
    EXPECT_FLOAT_EQ(c[2].Y, 300 + 20 + 11);
    font->drawBox(640, 300, "a\nb\n", DRAW_HCENTER | DRAW_BOTTOM, 0.5f, 0, &WHITE, 0);
    c = corners();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_FLOAT_EQ(c[0].X, 640 - 2);
    EXPECT_FLOAT_EQ(c[0].Y, 300 - 60 + 5.5f);
}

TEST_F(LayoutTest, GlyphsWithoutADrawablePageAreSkipped)
{
    font->glyphs[font->findGlyph('a')].page = 1; // not below `pages`
    EXPECT_FLOAT_EQ(font->drawText(0, 0, "ab", 0, 1.0f, &WHITE, -1), 17);
    EXPECT_EQ(corners().size(), 1u);
    delete font->pageTable[0].sprite;
    font->pageTable[0].sprite = nullptr;
    font->drawText(0, 0, "ab", 0, 2.0f, &WHITE, -1);
    EXPECT_TRUE(corners().empty());
}

} // namespace
