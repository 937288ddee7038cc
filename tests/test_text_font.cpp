// The bitmap font loader on small fixture files (null device): the line patterns, the inserted
// space, kerning groups, page lookup, reloads, malformed files, and the baked demo font.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "core/demo.h"
#include "core/report.h"
#include "core/text_objects.h"
#include "test_support.h"
#include "test_text_support.h"

namespace {

// Checks the font loader by writing variants of a small fixture description to a temporary folder,
// loading them into a BitmapFont and reading back its tables, lookups, error texts and
// measurements. load() makes a new font each time, so one test can go through many variants, and
// what is read after a failed load is what that failure left behind. Later tests go beyond the
// fixture text: a description split up and reordered, the start-up path with its global font, the
// external baker and the demo font. Paths under data/ depend on the working directory, so the test
// that changes it puts it back.
class FontLoadTest : public NullDeviceTest {
protected:
    void SetUp() override
    {
        // The base goes first because the renderer is built on the global device it creates.
        NullDeviceTest::SetUp();
        renderer = new RecordingRenderer(device);
        folder = makeTempFolder();
    }
    void TearDown() override
    {
        // Goes in the reverse order of creation: the font was given the renderer, and the renderer
        // the device.
        delete font;
        delete renderer;
        NullDeviceTest::TearDown();
    }
    bool load(const std::string& text)
    {
        // Pointers into the earlier font's tables are dead after this. The new font stays in place
        // even when its load fails, so its loadError and counts can be read.
        delete font;
        font = makeFont(renderer, writeFont(folder, text));
        return font->load();
    }
    // Lists the codes in table order, so comparing them with an ascending list checks the sorting
    // as well as the contents.
    std::vector<unsigned> ids() const
    {
        std::vector<unsigned> v;
        for (int i = 0; i < font->glyphCount; ++i)
            v.push_back(font->glyphs[i].id);
        return v;
    }

    RecordingRenderer* renderer = nullptr;
    // Hides the global font of the same name, which a test here has to write as ::font.
    BitmapFont* font = nullptr;
    std::string folder;
};

TEST_F(FontLoadTest, ReadsEveryTableOfTheFixture)
{
    ASSERT_TRUE(load(tinyFontText()));
    EXPECT_TRUE(font->loaded);
    EXPECT_STREQ(font->face, "Tiny");
    EXPECT_STREQ(font->charset, "ANSI");
    EXPECT_EQ(font->size, 30);
    EXPECT_EQ(font->getLineHeight(), 40);
    EXPECT_FLOAT_EQ(font->getScaledLineHeight(0.5f), 20.0f);
    EXPECT_EQ(font->infoSpacing[1], 1);
    ASSERT_EQ(font->pages, 1);
    EXPECT_STREQ(font->pageTable[0].file, "tiny_0.png");
    EXPECT_NE(font->pageTable[0].sprite, nullptr);
    // The space is inserted after the codes below 32, with a third of the size as advance.
    EXPECT_EQ(ids(), (std::vector<unsigned>{9, 32, 65, 86, 97, 98, 228}));
    // The fixture's size is 30, so the inserted space advances 30 / 3 = 10.
    EXPECT_EQ(font->glyphs[font->findGlyph(32)].xadvance, 10);
    EXPECT_EQ(font->glyphs[font->findGlyph(86)].xoffset, -1);
    EXPECT_EQ(font->kerningCount, 4);
    // 66 lies between codes that do have glyphs, and -1 is no character code at all; both must
    // simply be absent.
    EXPECT_FALSE(font->hasGlyph(66));
    EXPECT_FALSE(font->hasGlyph(-1));
}

TEST_F(FontLoadTest, KerningLookups)
{
    ASSERT_TRUE(load(tinyFontText()));
    EXPECT_EQ(font->getKerning(65, 86), -3);
    // Pairs have a direction: 65 then 86 gives -3, but 86 then 65 has its own line with -2.
    EXPECT_EQ(font->getKerning(86, 65), -2);
    // A's second pair is not next to its first in the file.
    EXPECT_EQ(font->getKerning(65, 97), -1);
    EXPECT_EQ(font->getKerning(98, 65), 0);
    // Only 65 then 97 is in the file, so the reverse order gets 0 and not that pair's -1.
    EXPECT_EQ(font->getKerning(97, 65), 0);
    // A pair whose first code has no glyph is kept.
    EXPECT_EQ(font->getKerning(120, 65), 4);
    // Of two lines for one pair, the last counts.
    ASSERT_TRUE(load(replaced(replaced(tinyFontText(), "kernings count=4", "kernings count=5"), "amount=4",
                              "amount=4\nkerning first=65 second=86 amount=-5")));
    // The added line's -5 replaces the -3 read first. The header's count was raised to 5 to match
    // the extra line.
    EXPECT_EQ(font->getKerning(65, 86), -5);
}

TEST_F(FontLoadTest, SpaceIsInsertedOnlyWhenAbsent)
{
    // The header's count goes from 6 to 7 with the added line.
    const std::string withSpace = replaced(
        replaced(tinyFontText(), "chars count=6", "chars count=7"), "char id=65",
        "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=7 page=0 chnl=15\nchar id=65");
    ASSERT_TRUE(load(withSpace));
    EXPECT_EQ(ids(), (std::vector<unsigned>{9, 32, 65, 86, 97, 98, 228}));
    // 7 is the file's own advance; an inserted space would have 10.
    EXPECT_EQ(font->glyphs[1].xadvance, 7);

    // With no code below 32 left, the space has to go in at the very front of the table.
    const std::string noLowCodes = replaced(
        replaced(tinyFontText(), "chars count=6", "chars count=5"),
        "char id=9    x=0  y=0  width=0  height=0  xoffset=0  yoffset=0  xadvance=20 page=0  chnl=15\n", "");
    ASSERT_TRUE(load(noLowCodes));
    EXPECT_EQ(ids(), (std::vector<unsigned>{32, 65, 86, 97, 98, 228}));

    // Cutting at the chars header drops the kernings too, so the file ends after a count of zero.
    // The table still gets its space.
    const std::string noChars =
        tinyFontText().substr(0, tinyFontText().find("chars count")) + "chars count=0\n";
    ASSERT_TRUE(load(noChars));
    EXPECT_EQ(ids(), (std::vector<unsigned>{32}));
    EXPECT_EQ(font->kerningCount, 0);
}

TEST_F(FontLoadTest, MissingOrEmptyKerningsLoadWithoutKerning)
{
    const std::string text = tinyFontText();
    const std::string noPairs = text.substr(0, text.find("kerning first"));
    for (const std::string& variant :
         {text.substr(0, text.find("kernings")), replaced(noPairs, "kernings count=4", "kernings count=0")}) {
        ASSERT_TRUE(load(variant));
        EXPECT_EQ(font->kerningCount, 0);
        EXPECT_EQ(font->getKerning(65, 86), 0);
        EXPECT_TRUE(font->loadNotes.empty());
    }
}

TEST_F(FontLoadTest, FaceNameAndCharsetLimits)
{
    // 63 characters is the longest face name accepted. One more fails the load and is not cut
    // short.
    const std::string face63(63, 'f');
    ASSERT_TRUE(load(replaced(tinyFontText(), "face=\"Tiny\"", "face=\"" + face63 + "\"")));
    EXPECT_EQ(std::string(font->face), face63);
    EXPECT_FALSE(load(replaced(tinyFontText(), "face=\"Tiny\"", "face=\"" + face63 + "g\"")));

    // Empty quotes are a valid value, not a mismatch.
    ASSERT_TRUE(load(replaced(tinyFontText(), "charset=\"ANSI\"", "charset=\"\"")));
    EXPECT_STREQ(font->charset, "");
}

// Every required line that does not match its pattern fails the load, without a crash.
TEST_F(FontLoadTest, EachPatternMismatchFails)
{
    const struct {
        const char* from;
        const char* to;
    } cases[] = {
        {"info face", "info name"},
        {" unicode=0", ""},
        {"outline=0", "outline=x"},
        {"common lineHeight=40 base=30", "common base=30 lineHeight=40"},
        {"blueChnl=4", "blueChnl="},
        {"page id=0 file=\"tiny_0.png\"", "page id=0 file=tiny_0.png"},
        {"chars count=6", "chars number=6"},
        {"xadvance=12 page=0  chnl=15", "xadvance=12 page=0"},
        {"char id=65", "char id=A"},
        {"kerning first=86  second=65  amount=-2", "kerning first=86 amount=-2"},
        {"kernings count=4", "kernings number=4"},
        {"kernings count=4", "kerning count=4"},
        {"pages=1", "pages=2"},
        {"tiny_0.png", "missing.png"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(load(replaced(tinyFontText(), c.from, c.to))) << c.from << " -> " << c.to;
        EXPECT_FALSE(font->loaded);
    }
    font->fileName[0] = '\0';
    EXPECT_FALSE(font->load());
}

// A count line that disagrees with the lines after it is not trusted: the lines are read, and a
// note names the line and both numbers. A page count the file cannot hold still fails.
TEST_F(FontLoadTest, CountsThatDisagreeWithTheLinesAreNotedAndTheLinesRead)
{
    const struct {
        const char* from;
        const char* to;
        const char* note;
    } cases[] = {
        {"chars count=6", "chars count=9", "line 4: chars count=9, but 6 char lines follow; those are read"},
        {"chars count=6", "chars count=5", "line 4: chars count=5, but 6 char lines follow; those are read"},
        {"chars count=6", "chars count=-1", "line 4: chars count=-1, but 6 char lines follow; those are read"},
        {"chars count=6", "chars count=2147483647",
         "line 4: chars count=2147483647, but 6 char lines follow; those are read"},
        {"kernings count=4", "kernings count=6", "line 11: kernings count=6, but 4 kerning lines follow; those are read"},
        {"kernings count=4", "kernings count=0", "line 11: kernings count=0, but 4 kerning lines follow; those are read"},
        {"kernings count=4", "kernings count=-4",
         "line 11: kernings count=-4, but 4 kerning lines follow; those are read"},
        {"kernings count=4", "kernings count=1000000000",
         "line 11: kernings count=1000000000, but 4 kerning lines follow; those are read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        ASSERT_TRUE(load(replaced(tinyFontText(), c.from, c.to))) << font->loadError;
        EXPECT_EQ(ids(), (std::vector<unsigned>{9, 32, 65, 86, 97, 98, 228}));
        EXPECT_EQ(font->kerningCount, 4);
        EXPECT_EQ(font->getKerning(120, 65), 4);
        EXPECT_EQ(font->loadNotes, std::vector<std::string>{c.note});
    }
    ASSERT_TRUE(load(tinyFontText()));
    EXPECT_TRUE(font->loadNotes.empty());
    EXPECT_FALSE(load(replaced(tinyFontText(), "pages=1", "pages=65535")));
}

// Fonts from writers that leave out both count lines and list the glyphs in atlas order: a few
// glyphs and pairs, written here. They load as the same font with its count lines and its
// glyphs in code order does: the same tables, the same drawing, nothing noted.
TEST_F(FontLoadTest, WithoutCountLinesInAtlasOrderTheLinesThemselvesAreRead)
{
    const std::string head =
        "info face=\"Other\" size=32 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
        "padding=0,0,0,0 spacing=2,2 outline=0\n"
        "common lineHeight=36 base=28 scaleW=64 scaleH=64 pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 "
        "blueChnl=0\n"
        "page id=0 file=\"tiny_0.png\"\n";
    // Tallest first, as a packer places them: codes out of order.
    const std::vector<std::string> atlas = {
        "char id=228 x=0 y=0 width=14 height=24 xoffset=1 yoffset=4 xadvance=16 page=0 chnl=15",
        "char id=86 x=16 y=0 width=18 height=22 xoffset=0 yoffset=6 xadvance=18 page=0 chnl=15",
        "char id=65 x=36 y=0 width=18 height=22 xoffset=0 yoffset=6 xadvance=18 page=0 chnl=15",
        "char id=97 x=0 y=26 width=14 height=16 xoffset=1 yoffset=12 xadvance=16 page=0 chnl=15",
        "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15",
    };
    const std::vector<std::string> pairs = {
        "kerning first=86 second=65 amount=-2",
        "kerning first=65 second=86 amount=-3",
    };
    std::string bare = head, counted = head + "chars count=5\n";
    for (const std::string& line : atlas)
        bare += line + "\n";
    for (const size_t i : {4, 2, 1, 3, 0}) // code order
        counted += atlas[i] + "\n";
    counted += "kernings count=2\n";
    for (const std::string& line : pairs) {
        bare += line + "\n";
        counted += line + "\n";
    }

    const char* text = "AV\xE4 VAa";
    const ColorBytes white = {255, 255, 255, 255};
    const auto draw = [&] {
        std::vector<float> corners;
        renderer->begin();
        font->drawText(10, 20, text, 0, 1.0f, &white, -1);
        renderer->end();
        for (const RecordedBatch& b : renderer->batches)
            for (const irr::video::S3DVertex& v : b.vertices)
                corners.insert(corners.end(), {v.Pos.X, v.Pos.Y, v.TCoords.X, v.TCoords.Y});
        renderer->batches.clear();
        return corners;
    };
    ASSERT_TRUE(load(counted)) << font->loadError;
    const std::vector<float> expected = draw();
    ASSERT_GE(expected.size(), 6u * 4u * 4u); // a quad of four corners for each of the six letters
    const float width = font->getTextWidth(text, 1.0f, -1);

    ASSERT_TRUE(load(bare)) << font->loadError;
    EXPECT_TRUE(font->loadNotes.empty());
    EXPECT_EQ(ids(), (std::vector<unsigned>{32, 65, 86, 97, 228}));
    EXPECT_EQ(font->glyphs[font->findGlyph(228)].x, 0);
    EXPECT_EQ(font->glyphs[font->findGlyph(97)].y, 26);
    EXPECT_EQ(font->getKerning(65, 86), -3);
    EXPECT_EQ(font->getKerning(86, 65), -2);
    EXPECT_EQ(font->getLineHeight(), 36);
    EXPECT_EQ(font->getTextWidth(text, 1.0f, -1), width);
    EXPECT_EQ(draw(), expected);

    // Without the pairs, or with the count line only where one table has it.
    ASSERT_TRUE(load(bare.substr(0, bare.find("kerning "))));
    EXPECT_EQ(font->kerningCount, 0);
    ASSERT_TRUE(load(replaced(bare, "kerning first=86", "kernings count=2\nkerning first=86")));
    EXPECT_EQ(font->kerningCount, 2);
    EXPECT_TRUE(font->loadNotes.empty());
}

// The reason a load failed names the line or page at fault; a success clears it.
TEST_F(FontLoadTest, FailuresSayWhy)
{
    const struct {
        const char* from;
        const char* to;
        const char* why;
    } cases[] = {
        {"info face", "info name", "line 1: no valid info line"},
        {"blueChnl=4", "blueChnl=", "line 2: no valid common line"},
        {"file=\"tiny_0.png\"", "file=tiny_0.png", "line 3: no valid page line"},
        {"chars count=6", "chars number=6", "line 4: no valid chars line"},
        {"char id=65", "char id=A", "line 6: no valid char line"},
        {"kerning first=86  second=65  amount=-2", "kerning first=86 amount=-2", "line 13: no valid kerning line"},
        {"kernings count=4", "kernings number=4", "line 11: no valid kernings line"},
        {"tiny_0.png", "missing.png", "cannot load page image missing.png"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(load(replaced(tinyFontText(), c.from, c.to))) << c.from;
        EXPECT_EQ(font->loadError, c.why) << c.from;
    }
    // Neither a count line nor any char line: no glyph table at all.
    EXPECT_FALSE(load(tinyFontText().substr(0, tinyFontText().find("chars count"))));
    EXPECT_EQ(font->loadError, "line 4: no valid chars line");
    const std::string good = writeFont(folder, tinyFontText());
    std::strncpy(font->fileName, good.c_str(), sizeof font->fileName - 1);
    ASSERT_TRUE(font->reload());
    EXPECT_EQ(font->loadError, "");
}

// The file loader reads through the memory parser: the same tables, no pages, and a line cut
// at 511 characters as a file line would be.
TEST_F(FontLoadTest, ParsingFromMemoryMatchesTheFile)
{
    const std::string text = tinyFontText();
    ASSERT_TRUE(load(text));
    BitmapFont* parsed = makeFont(renderer, "");
    // Exactly the bytes of the text, so a read past them is caught by the sanitizer build.
    const std::vector<char> bytes(text.begin(), text.end() - 1); // without the last newline
    ASSERT_TRUE(parsed->parse(bytes.data(), bytes.size()));
    ASSERT_EQ(parsed->glyphCount, font->glyphCount);
    for (int i = 0; i < font->glyphCount; ++i) {
        EXPECT_EQ(parsed->glyphs[i].id, font->glyphs[i].id);
        EXPECT_EQ(parsed->glyphs[i].xadvance, font->glyphs[i].xadvance);
    }
    EXPECT_EQ(parsed->kerningCount, 4);
    EXPECT_EQ(parsed->getKerning(65, 86), -3);
    ASSERT_EQ(parsed->pages, 1);
    // parse() fills in the page table but loads no images, so the sprite stays null.
    EXPECT_EQ(parsed->pageTable[0].sprite, nullptr);

    // The bytes after a cut no longer hold the char line that follows.
    const size_t cut = text.find("char id=97");
    EXPECT_FALSE(parsed->parse(text.data(), cut + 5));
    EXPECT_EQ(parsed->loadError, "line 8: no valid char line");
    const std::string longLine = replaced(text, "outline=0", "outline=0" + std::string(600, ' '));
    EXPECT_FALSE(parsed->parse(longLine.data(), longLine.size()));
    EXPECT_EQ(parsed->loadError, "line 2: no valid common line");
    // Null with size 0 counts as empty input and fails at the first line.
    EXPECT_FALSE(parsed->parse(nullptr, 0));
    EXPECT_EQ(parsed->loadError, "line 1: no valid info line");
    delete parsed;
}

// Pairs past entry 32,767 are found.
TEST_F(FontLoadTest, KerningPairsFarIntoALargeTable)
{
    const int filler = 40000;
    std::string text = tinyFontText();
    text = text.substr(0, text.find("kernings count"));
    text += "kernings count=" + std::to_string(filler + 2) + "\n";
    // Makes pairs in ascending order, first codes 0 to 39 with second codes 0 to 999. The two
    // pairs for 98 come after all 40,000, and in descending order of their second code, so they
    // also have to be sorted.
    for (int i = 0; i < filler; ++i)
        text += "kerning first=" + std::to_string(i / 1000) + " second=" + std::to_string(i % 1000) + " amount=1\n";
    text += "kerning first=98 second=97 amount=-2\nkerning first=98 second=65 amount=-4\n";
    ASSERT_TRUE(load(text));
    EXPECT_EQ(font->getKerning(98, 65), -4);
    // "ba" is 98 then 97: 9 for the b, -2 for the pair and 8 for the a make 15.
    EXPECT_FLOAT_EQ(font->getTextWidth("ba", 1.0f, -1), 9 - 2 + 8);
}

// The demo font's description in its parts, so that a test can write its lines in other orders.
struct FontDescription {
    std::string head; // info, common and page lines
    std::vector<std::string> chars, kernings;

    explicit FontDescription(const std::string& text)
    {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            // rfind from position 0 tests for a prefix. The space in "char " is what keeps the
            // "chars " header out of the list; both headers are dropped, since text() writes them
            // anew.
            if (line.rfind("char ", 0) == 0)
                chars.push_back(line);
            else if (line.rfind("kerning ", 0) == 0)
                kernings.push_back(line);
            else if (line.rfind("chars ", 0) != 0 && line.rfind("kernings ", 0) != 0)
                head += line + "\n";
        }
    }
    std::string text() const
    {
        // The counts come from the lists, so the headers still match after a test has added lines.
        std::string out = head + "chars count=" + std::to_string(chars.size()) + "\n";
        for (const std::string& line : chars)
            out += line + "\n";
        out += "kernings count=" + std::to_string(kernings.size()) + "\n";
        for (const std::string& line : kernings)
            out += line + "\n";
        return out;
    }
};

void shuffleLines(std::vector<std::string>& lines)
{
    // The fixed seed gives the same order on each run, so a failure can be repeated.
    std::mt19937 random(20);
    std::shuffle(lines.begin(), lines.end(), random);
}

// Writers list char lines in atlas order and kerning pairs in any order: the font measures and
// draws the same whatever the order, and of two lines for one code the last one counts.
TEST_F(FontLoadTest, TablesInAnyOrderMeasureAndDrawTheSame)
{
    // The variants are written to the temporary folder, where the demo font's page image does not
    // lie beside them.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // Every variant finds the page by its absolute name.
    const std::string asWritten = replaced(readFile("data/orfk110.fnt"), "file=\"",
                                           "file=\"" + std::string(cwd) + "/data/");
    // "as written" changes nothing and so checks that splitting and joining the text is harmless
    // in itself.
    const struct {
        const char* order;
        void (*reorder)(FontDescription&);
    } orders[] = {
        {"as written", [](FontDescription&) {}},
        {"chars reversed", [](FontDescription& d) { std::reverse(d.chars.begin(), d.chars.end()); }},
        {"chars shuffled", [](FontDescription& d) { shuffleLines(d.chars); }},
        {"kernings shuffled", [](FontDescription& d) { shuffleLines(d.kernings); }},
        {"kernings reversed", [](FontDescription& d) { std::reverse(d.kernings.begin(), d.kernings.end()); }},
        {"all shuffled, each char line after a wider copy of it",
         [](FontDescription& d) {
             shuffleLines(d.chars);
             shuffleLines(d.kernings);
             std::vector<std::string> doubled;
             for (const std::string& line : d.chars) {
                 // Puts a 9 before the digits, so an advance of 55 becomes 955. The true line
                 // follows it, so a loader that kept the first of two would measure far too wide.
                 doubled.push_back(replaced(line, "xadvance=", "xadvance=9"));
                 doubled.push_back(line);
             }
             d.chars = doubled;
         }},
    };
    const char* line = "Thanks for watching! rOOv 20 yr jubilee vavevadud AVAWTaTo (juhlasikerm\xE4)";
    const ColorBytes white = {255, 255, 255, 255};
    // The glyph quads' corners and texture coordinates, and each kerning pair's width.
    struct Measures {
        std::vector<float> quads, pairWidths;
    };
    const FontDescription original(asWritten);
    // Captures by reference, so each call measures with the font that load() made last.
    const auto measure = [&]() {
        Measures out;
        renderer->begin();
        font->drawText(10, 20, line, 0, 1.0f, &white, -1);
        renderer->end();
        for (const RecordedBatch& b : renderer->batches)
            for (const irr::video::S3DVertex& v : b.vertices)
                out.quads.insert(out.quads.end(), {v.Pos.X, v.Pos.Y, v.TCoords.X, v.TCoords.Y});
        // Emptied so that the next call does not count these quads again.
        renderer->batches.clear();
        // Goes through the original's pairs and not the reordered ones, so that widths at the same
        // index belong to the same pair.
        for (const std::string& k : original.kernings) {
            int first = 0, second = 0;
            EXPECT_EQ(std::sscanf(k.c_str(), "kerning first=%d second=%d", &first, &second), 2);
            // Has no terminator, which is why the length of 2 is passed below.
            const char pair[2] = {static_cast<char>(first), static_cast<char>(second)};
            out.pairWidths.push_back(font->getTextWidth(pair, 1.0f, 2));
        }
        return out;
    };
    // How many values differ (a length difference counts in full).
    const auto differences = [](const std::vector<float>& a, const std::vector<float>& b) {
        size_t n = std::max(a.size(), b.size()) - std::min(a.size(), b.size());
        // Values are compared exactly: the same tables must lead to the same arithmetic, so no
        // rounding difference is allowed for.
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            n += a[i] != b[i];
        return n;
    };
    // Without these lower bounds a split that found no lines would leave little to compare, and
    // the test would pass for nothing.
    ASSERT_GT(original.chars.size(), 100u);
    ASSERT_GT(original.kernings.size(), 100u);
    ASSERT_TRUE(load(asWritten)) << font->loadError;
    const Measures expected = measure();
    // A quad has 4 corners of 4 values each, so the 19 characters named here stand for 304 values,
    // and the longer line must give more.
    ASSERT_GT(expected.quads.size(), 4 * 4 * std::strlen("Thanks for watching"));
    for (const auto& o : orders) {
        SCOPED_TRACE(o.order);
        FontDescription d = original;
        o.reorder(d);
        ASSERT_TRUE(load(d.text())) << font->loadError;
        // Equal to the number of char lines even when each was doubled, so a repeated code takes
        // one entry. It also shows that the demo font brings its own space, as an inserted one
        // would add to the count.
        EXPECT_EQ(font->glyphCount, static_cast<int>(original.chars.size()));
        const Measures got = measure();
        EXPECT_EQ(differences(got.quads, expected.quads), 0u) << "of " << expected.quads.size() << " quad values";
        EXPECT_EQ(differences(got.pairWidths, expected.pairWidths), 0u) << "of " << expected.pairWidths.size() << " pairs";
    }
}

// The longest names the fields hold: the page path beside the font is tried, then the bare
// name, which here is an absolute path.
TEST_F(FontLoadTest, PagesUnderTheLongestNames)
{
    std::string deep = makeTempFolder(); // grown to 125 characters, for the font "f" in it
    while (deep.size() < 125) {
        const size_t rest = 125 - deep.size();
        // Adds 21 characters at a time and takes all the rest once 40 or fewer remain, so no step
        // is left with room for only a slash. From a 24-character folder, 101 are missing: 80, 59,
        // 38, then 0. Each level is created before the next because mkdir makes only one.
        deep += "/" + std::string(rest > 40 ? 20 : rest - 1, 'd');
        ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    }
    std::string page = makeTempFolder() + "/";
    // With 25 characters of folder and slash, 98 letters and the 4 of ".png" make 127.
    page += std::string(127 - page.size() - 4, 'p') + ".png";
    ASSERT_EQ(page.size(), 127u);
    writeImage(page, 16, 16, 0xFFFFFFFF);
    const std::string path = writeFont(deep, replaced(tinyFontText(), "tiny_0.png", page));
    const std::string longName = deep + "/f";
    ASSERT_EQ(longName.size(), 127u);
    // The file gets a one-letter name, so that slash and name bring the 125-character folder to
    // 127.
    ASSERT_EQ(std::rename(path.c_str(), longName.c_str()), 0);
    delete font;
    font = makeFont(renderer, longName);
    // The path tried first, beside the font, is 126 + 127 = 253 characters long, well beyond
    // either name alone.
    ASSERT_TRUE(font->load()) << font->loadError;
    EXPECT_EQ(font->pageTable[0].sprite->width, 16u);
}

// At start-up a font that does not load is reported once, naming the file and why; the
// demo goes on with a font that draws nothing.
TEST_F(FontLoadTest, AFontThatDoesNotLoadIsReportedOnce)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const struct {
        const char* what;
        std::string why;
    } cases[] = {
        {"missing", "cannot open it: No such file or directory"},
        {"folder", "cannot read it: Is a directory"},
        {"noise", "line 1: no valid info line"},
        {"no page", "cannot load page image tiny_0.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string work = makeTempFolder();
        ASSERT_EQ(mkdir((work + "/data").c_str(), 0755), 0);
        const std::string fnt = work + "/data/orfk110.fnt";
        // A folder in the file's place can be opened but not read, which reaches the second error
        // text. "missing" has no branch here because nothing is to be written for it.
        if (c.what == std::string("folder")) {
            ASSERT_EQ(mkdir(fnt.c_str(), 0755), 0);
        } else if (c.what == std::string("noise")) {
            // The length is given because the bytes include a zero, where a plain string would
            // end.
            std::ofstream(fnt, std::ios::binary) << std::string("\x89\x01\xff\0\n\n\x7f", 7);
        } else if (c.what == std::string("no page")) {
            std::ofstream(fnt, std::ios::binary) << tinyFontText();
        }
        // createTextObjects looks for the font under a relative path, so the working directory
        // decides which case it meets.
        ASSERT_EQ(chdir(work.c_str()), 0);
        // A new capture empties the shared list, so the count of 1 below is for this case alone.
        ReportCapture capture;
        createTextObjects();
        // Goes back before any ASSERT can leave the test, since later tests read data/ from the
        // build folder.
        EXPECT_EQ(chdir(cwd), 0);
        ASSERT_NE(::font, nullptr); // the global, not the fixture's
        EXPECT_FALSE(::font->loaded);
        ASSERT_EQ(capture.reports().size(), 1u);
        EXPECT_EQ(capture.reports()[0].caption, "Error");
        EXPECT_EQ(capture.reports()[0].text, "Can't load font data/orfk110.fnt: " + c.why);
        const ColorBytes white = {255, 255, 255, 255};
        // Nothing is checked about the drawing: it is enough that text with two lines gets through
        // a font without tables.
        quadRenderer->begin();
        ::font->drawBox(640, 360, "ab\nab", DRAW_HCENTER, 0.5f, 1216, &white, 0);
        quadRenderer->end();
        deleteTextObjects();
    }
}

std::vector<std::string> fontNotes;

// At start-up a count line that disagrees with its table is noted (a line of detail, no box),
// naming the file, and the font draws.
TEST_F(FontLoadTest, ACountThatDisagreesIsNotedAtStartUp)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const std::string work = makeTempFolder();
    ASSERT_EQ(mkdir((work + "/data").c_str(), 0755), 0);
    writeFont(work + "/data", replaced(tinyFontText(), "chars count=6", "chars count=60"), "orfk110");
    ASSERT_EQ(chdir(work.c_str()), 0);
    ReportCapture capture;
    fontNotes.clear();
    const NoteSink previous = setNoteSink([](const char* text) { fontNotes.push_back(text); });
    createTextObjects();
    setNoteSink(previous);
    EXPECT_EQ(chdir(cwd), 0);
    EXPECT_TRUE(::font->loaded);
    EXPECT_TRUE(capture.reports().empty());
    EXPECT_EQ(fontNotes, std::vector<std::string>{
        "Font data/orfk110.fnt: line 4: chars count=60, but 6 char lines follow; those are read"});
    deleteTextObjects();
}

TEST_F(FontLoadTest, PageMissingBesideTheFontIsFoundByItsBareName)
{
    const std::string elsewhere = makeTempFolder();
    writeImage(elsewhere + "/page.png", 32, 32, 0xFFFFFFFF);
    // The page's name is an absolute path to another folder, so looking beside the font finds
    // nothing and the name as it stands has to be tried.
    ASSERT_TRUE(load(replaced(tinyFontText(), "tiny_0.png", elsewhere + "/page.png")));
    EXPECT_NE(font->pageTable[0].sprite, nullptr);
    EXPECT_EQ(font->pageTable[0].sprite->width, 32u);
}

TEST_F(FontLoadTest, LoadingTwiceGivesTheSameTables)
{
    ASSERT_TRUE(load(tinyFontText()));
    const std::vector<unsigned> firstIds = ids();
    // Copies the entries themselves, because reload() builds the tables again and pointers into
    // the old ones could not be relied on.
    std::vector<GlyphInfo> glyphs(font->glyphs, font->glyphs + font->glyphCount);
    std::vector<KerningPair> kernings(font->kernings, font->kernings + font->kerningCount);
    ASSERT_TRUE(font->reload());
    // An equal count shows that the reload replaced the glyphs and did not append to them or
    // insert a second space.
    ASSERT_EQ(font->glyphCount, static_cast<int>(glyphs.size()));
    ASSERT_EQ(font->kerningCount, static_cast<int>(kernings.size()));
    for (int i = 0; i < font->glyphCount; ++i) {
        EXPECT_EQ(font->glyphs[i].id, glyphs[i].id);
        EXPECT_EQ(font->glyphs[i].xadvance, glyphs[i].xadvance);
        EXPECT_EQ(font->glyphs[i].x, glyphs[i].x);
    }
    for (int i = 0; i < font->kerningCount; ++i) {
        EXPECT_EQ(font->kernings[i].first, kernings[i].first);
        EXPECT_EQ(font->kernings[i].amount, kernings[i].amount);
    }
    EXPECT_EQ(font->pages, 1);
    EXPECT_NE(font->pageTable[0].sprite, nullptr);
}

// The baker's output read back by the program's loader.
TEST_F(FontLoadTest, BakedFontRoundTrips)
{
    const std::string out = folder + "/baked.fnt";
    const std::string command = std::string(FONTBAKE_EXE)
        + " /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf 24 32-126,228 256 256 " + out;
    // Runs the baker through the shell, so this needs both the built tool and the typeface
    // installed at that path. A result of 0 means it succeeded.
    ASSERT_EQ(std::system(command.c_str()), 0);
    delete font;
    font = makeFont(renderer, out);
    ASSERT_TRUE(font->load());
    EXPECT_STREQ(font->face, "Comfortaa Bold");
    EXPECT_EQ(font->size, 24);
    // 32 to 126 is 95 codes and 228 makes 96. The space is among them, so the loader adds none.
    EXPECT_EQ(font->glyphCount, 96);
    EXPECT_TRUE(font->hasGlyph(228));
    EXPECT_GT(font->kerningCount, 0);
    // The baked kerning has to take effect: A and V together are narrower than the two measured
    // apart.
    EXPECT_LT(font->getTextWidth("AV", 1.0f, -1), font->getTextWidth("A", 1.0f, -1) + font->getTextWidth("V", 1.0f, -1));
    EXPECT_GT(font->getLineHeight(), 24);
    ASSERT_EQ(font->pages, 1);
    EXPECT_EQ(font->pageTable[0].sprite->width, 256u);
}

// A line height given to the baker replaces the font's and centres the figures in the line box;
// the figures' spacing is the baker's own, so no kerning pair names one.
TEST_F(FontLoadTest, BakedLineHeightCentresTheFigures)
{
    const std::string out = folder + "/tight.fnt";
    const std::string command = std::string(FONTBAKE_EXE)
        + " /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf 40 32-126 256 256 " + out + " 44";
    ASSERT_EQ(std::system(command.c_str()), 0);
    delete font;
    font = makeFont(renderer, out);
    ASSERT_TRUE(font->load());
    EXPECT_EQ(font->getLineHeight(), 44);
    for (char figure = '0'; figure <= '9'; ++figure) {
        const int i = font->findGlyph(static_cast<unsigned char>(figure));
        ASSERT_GE(i, 0);
        const GlyphInfo& g = font->glyphs[i];
        EXPECT_NEAR(g.yoffset + g.height / 2.0, 22, 1.5) << figure;
    }
    for (int i = 0; i < font->kerningCount; ++i) {
        EXPECT_FALSE(font->kernings[i].first >= '0' && font->kernings[i].first <= '9');
        EXPECT_FALSE(font->kernings[i].second >= '0' && font->kernings[i].second <= '9');
    }
}

// The demo's own font has every character its texts show.
TEST_F(FontLoadTest, DemoFontLoadsWithTheDemoCharacters)
{
    delete font;
    font = makeFont(renderer, "data/orfk110.fnt");
    ASSERT_TRUE(font->load());
    // Baked at 84 (not the 110 of its name) so the closing page's lines fit the screen.
    EXPECT_EQ(font->size, 84);
    const char* demoText = "0123456789 *+&()rOOvisbornhtwodecadsTkfgULIVRmpjuhlaPM.:\xE4";
    for (const char* c = demoText; *c; ++c)
        EXPECT_TRUE(font->hasGlyph(static_cast<unsigned char>(*c))) << *c;
    for (int i = 1; i < font->glyphCount; ++i)
        EXPECT_LT(font->glyphs[i - 1].id, font->glyphs[i].id);
    for (int i = 0; i < font->glyphCount; ++i)
        EXPECT_LT(font->glyphs[i].page, font->pages);
    // The closing thank-you block fits its box unwrapped: six lines, the credits below it.
    float width = 0, height = 0;
    EXPECT_EQ(font->measureBox(&width, &height,
                               "Thanks for watching\n\nrOOv 20 yr jubilee vavevadud\n"
                               "(rOOv 20v juhlasikerm\xE4)\n\n",
                               0.75f, 1216, 0),
              6);
    EXPECT_LE(width, 1216);
    float unwrapped = 0;
    font->measureBox(&unwrapped, &height,
                     "Thanks for watching\n\nrOOv 20 yr jubilee vavevadud\n"
                     "(rOOv 20v juhlasikerm\xE4)\n\n",
                     0.75f, 0, 0);
    EXPECT_GT(unwrapped, 600);
    EXPECT_FLOAT_EQ(width, unwrapped);
}

} // namespace
