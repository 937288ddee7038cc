// fontbake: bakes a TrueType font into the demo's bitmap font, a BMFont text description
// (info, common, page, chars, char and kerning lines) plus page PNGs beside it.
// Usage: fontbake FONT.ttf SIZE CODES PAGE_W PAGE_H OUT.fnt [LINE_HEIGHT]   (CODES like "32-126,192-255")
// Glyphs are white with anti-aliased alpha, padded, on transparent pages; kerning comes from
// the font's GPOS/kern data through HarfBuzz, except for the figures, which are respaced evenly.
// LINE_HEIGHT replaces the font's own line distance and centres the figures in the line box.
// Any failure stops the build with one line.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "figure_metrics.h"
#include "font_pack.h"

namespace {

constexpr int PADDING = 2; // transparent border inside each glyph box
constexpr int SPACING = 2; // empty pixels between boxes on a page
constexpr int MIN_KERNING = 2; // smallest kerning amount kept, in pixels
// How deep into an open side the white beside a figure counts, in ems: about the white a
// round figure shows beside its neighbour at its widest.
constexpr double FIGURE_DEPTH = 0.15;

// first and second are character codes, not glyph indices; amount is in whole pixels and negative
// when the pair moves closer.
struct Kerning {
    int first, second, amount;
};

// main sets this before its first call to fail, so each message names the font.
std::string sourceName;

// Exit code 2: the command line is wrong; 1: the font or the output is.
[[noreturn]] void fail(const std::string& what, int code = 1)
{
    std::fprintf(stderr, "fontbake: [%s] %s\n", sourceName.c_str(), what.c_str());
    std::exit(code);
}

// "32-126,228" -> 32 ... 126, 228 (Windows-1252 codes; only those equal to Unicode).
std::vector<int> parseCodes(const std::string& ranges)
{
    std::vector<int> codes;
    size_t at = 0;
    while (at < ranges.size()) {
        size_t end = ranges.find(',', at);
        std::string part = ranges.substr(at, end == std::string::npos ? std::string::npos : end - at);
        int lo = 0, hi = 0;
        // A single code yields n = 1 and becomes a range of one. An empty part, as in "32,,40",
        // yields no number and is refused below.
        int n = std::sscanf(part.c_str(), "%d-%d", &lo, &hi);
        if (n == 1)
            hi = lo;
        // The last test refuses a range that touches 127..159 anywhere, such as "100-170".
        // Windows-1252 and Unicode differ there, and the codes go to FreeType as Unicode.
        if (n < 1 || lo < 32 || hi > 255 || lo > hi || (lo <= 159 && hi >= 127))
            fail("bad code range \"" + part + "\" (32..126 and 160..255 only)", 2);
        for (int c = lo; c <= hi; ++c)
            codes.push_back(c);
        at = end == std::string::npos ? ranges.size() : end + 1;
    }
    return codes;
}

// `base` is the distance in pixels from the top of the line to the baseline; yoffset is measured
// from that top.
BakedGlyph renderGlyph(FT_Face face, int code, int base)
{
    FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
    // FreeType returns index 0 for a character the font does not have.
    if (index == 0)
        fail("no glyph for code " + std::to_string(code));
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING))
        fail("cannot render code " + std::to_string(code));
    // The slot belongs to the face and is overwritten by the next load, so what is needed is
    // copied into g.
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    BakedGlyph g;
    g.code = code;
    // FreeType advances are in 1/64 pixel: 650 / 64 is 10.16 and rounds to 10.
    g.xadvance = static_cast<int>(std::lround(slot->advance.x / 64.0));
    // A blank glyph such as the space keeps its advance but has an empty box, which packGlyphs
    // skips.
    if (bm.width == 0 || bm.rows == 0)
        return g;
    g.width = static_cast<int>(bm.width) + 2 * PADDING;
    g.height = static_cast<int>(bm.rows) + 2 * PADDING;
    g.xoffset = slot->bitmap_left - PADDING;
    // With base 20, bitmap_top 15 and padding 2 the box starts 3 pixels below the line top, and
    // the ink at 5.
    g.yoffset = base - slot->bitmap_top - PADDING;
    g.alpha.assign(static_cast<size_t>(g.width) * g.height, 0);
    // Source rows are pitch bytes apart, which can be more than the width. The untouched zeros
    // around the copy form the padding.
    for (unsigned row = 0; row < bm.rows; ++row)
        for (unsigned col = 0; col < bm.width; ++col)
            g.alpha[(row + PADDING) * g.width + col + PADDING] = bm.buffer[row * bm.pitch + col];
    return g;
}

// The pen shift between two codes that the font's kerning asks for, in whole pixels.
int pairKerning(hb_font_t* font, hb_buffer_t* buffer, FT_Face face, int first, int second)
{
    // Kerning is on, while ligatures and contextual forms are off, so that a pair normally stays
    // two plain glyphs.
    static const hb_feature_t features[] = {
        {HB_TAG('k', 'e', 'r', 'n'), 1, 0, ~0u}, {HB_TAG('l', 'i', 'g', 'a'), 0, 0, ~0u},
        {HB_TAG('c', 'l', 'i', 'g'), 0, 0, ~0u}, {HB_TAG('c', 'a', 'l', 't'), 0, 0, ~0u}};
    // One buffer serves all pairs, so the previous text is cleared and the direction and script
    // are set again.
    hb_buffer_clear_contents(buffer);
    const uint32_t text[2] = {static_cast<uint32_t>(first), static_cast<uint32_t>(second)};
    hb_buffer_add_utf32(buffer, text, 2, 0, 2);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
    hb_shape(font, buffer, features, 4);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, nullptr);
    const FT_UInt firstIndex = FT_Get_Char_Index(face, static_cast<FT_ULong>(first));
    if (count != 2 || info[0].codepoint != firstIndex)
        return 0; // substituted pair: no plain kerning to take
    // The kerning is how far the first glyph's shaped advance departs from its normal one: 576
    // against 704 is -128, or -2 pixels.
    const int shift = pos[0].x_advance - hb_font_get_glyph_h_advance(font, firstIndex);
    return static_cast<int>(std::lround(shift / 64.0));
}

std::vector<Kerning> findKernings(FT_Face face, const std::vector<int>& codes)
{
    hb_font_t* font = hb_ft_font_create_referenced(face);
    hb_ft_font_set_load_flags(font, FT_LOAD_NO_HINTING);
    hb_buffer_t* buffer = hb_buffer_create();
    std::vector<Kerning> pairs;
    const auto isFigure = [](int code) { return code >= '0' && code <= '9'; };
    for (int first : codes)
        for (int second : codes) {
            if (isFigure(first) || isFigure(second))
                continue; // figures are respaced: the font's pairs for them no longer fit
            int amount = pairKerning(font, buffer, face, first, second);
            // One pixel at full size is under half a pixel at the sizes texts are read at;
            // leaving those pairs out halves the kerning groups every glyph lookup walks.
            if (amount <= -MIN_KERNING || amount >= MIN_KERNING)
                pairs.push_back({first, second, amount});
        }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    if (pairs.size() > 32767)
        fail("too many kerning pairs: " + std::to_string(pairs.size()));
    return pairs;
}

// Adds the style unless it is "Regular", and uses "font" when there is no family name. A double
// quote would end the quoted face value early, so it is refused, as is a name over 63 bytes.
std::string faceName(FT_Face face)
{
    std::string name = face->family_name ? face->family_name : "font";
    if (face->style_name && std::string(face->style_name) != "Regular")
        name += std::string(" ") + face->style_name;
    if (name.size() > 63 || name.find('"') != std::string::npos)
        fail("face name does not fit the info line: " + name);
    return name;
}

// The position of a name in pageFiles is its page id, matching BakedGlyph::page. The names carry
// no folder.
struct FontFile {
    std::string face;
    int size, lineHeight, base, pageWidth, pageHeight;
    std::vector<std::string> pageFiles;
};

void writeDescription(const std::string& path, const FontFile& f,
                      const std::vector<BakedGlyph>& glyphs, const std::vector<Kerning>& kernings)
{
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out)
        fail("cannot write " + path);
    std::fprintf(out,
                 "info face=\"%s\" size=%d bold=0 italic=0 charset=\"ANSI\" unicode=0 stretchH=100 "
                 "smooth=1 aa=1 padding=%d,%d,%d,%d spacing=%d,%d outline=0\n",
                 f.face.c_str(), f.size, PADDING, PADDING, PADDING, PADDING, SPACING, SPACING);
    std::fprintf(out,
                 "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=%zu packed=0 alphaChnl=0 "
                 "redChnl=4 greenChnl=4 blueChnl=4\n",
                 f.lineHeight, f.base, f.pageWidth, f.pageHeight, f.pageFiles.size());
    for (size_t i = 0; i < f.pageFiles.size(); ++i)
        std::fprintf(out, "page id=%zu file=\"%s\"\n", i, f.pageFiles[i].c_str());
    // Blank glyphs are counted and listed too, because their advance is still needed.
    std::fprintf(out, "chars count=%zu\n", glyphs.size());
    for (const BakedGlyph& g : glyphs)
        std::fprintf(out,
                     "char id=%-4d x=%-5d y=%-5d width=%-4d height=%-4d xoffset=%-4d yoffset=%-4d "
                     "xadvance=%-4d page=%-2d chnl=15\n",
                     g.code, g.x, g.y, g.width, g.height, g.xoffset, g.yoffset, g.xadvance, g.page);
    std::fprintf(out, "kernings count=%zu\n", kernings.size());
    for (const Kerning& k : kernings)
        std::fprintf(out, "kerning first=%-4d second=%-4d amount=%d\n", k.first, k.second, k.amount);
    // Buffered text may reach the disk only at fclose, so a full disk can first show here.
    if (std::fclose(out) != 0)
        fail("cannot write " + path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7 && argc != 8) {
        std::fprintf(stderr, "fontbake: usage: fontbake FONT.ttf SIZE CODES PAGE_W PAGE_H OUT.fnt [LINE_HEIGHT]\n");
        return 2;
    }
    sourceName = argv[1];
    FontFile f;
    f.size = std::atoi(argv[2]);
    f.pageWidth = std::atoi(argv[4]);
    f.pageHeight = std::atoi(argv[5]);
    const std::string outPath = argv[6];
    const int lineHeight = argc == 8 ? std::atoi(argv[7]) : 0;
    if (f.size < 4 || f.size > 1000 || f.pageWidth < 16 || f.pageHeight < 16)
        fail("bad size or page size", 2);
    if (argc == 8 && (lineHeight < f.size / 2 || lineHeight > 4 * f.size))
        fail("bad line height (half to four times the size)", 2);
    const std::vector<int> codes = parseCodes(argv[3]);

    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face))
        fail("cannot open the font");
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(f.size)))
        fail("cannot set the pixel size");
    f.face = faceName(face);
    f.base = static_cast<int>(std::lround(face->size->metrics.ascender / 64.0));
    f.lineHeight = static_cast<int>(std::lround(face->size->metrics.height / 64.0));

    std::vector<BakedGlyph> glyphs;
    for (int code : codes)
        glyphs.push_back(renderGlyph(face, code, f.base));
    spaceFiguresEvenly(glyphs, static_cast<int>(std::lround(FIGURE_DEPTH * f.size)));
    if (lineHeight > 0) {
        f.lineHeight = lineHeight;
        f.base += centreFiguresInLine(glyphs, lineHeight);
    }
    const int pages = packGlyphs(glyphs, f.pageWidth, f.pageHeight, SPACING);
    if (pages == 0)
        fail("a glyph is larger than a page");
    const std::vector<Kerning> kernings = findKernings(face, codes);

    const size_t slash = outPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : outPath.substr(0, slash + 1);
    std::string stem = outPath.substr(folder.size());
    stem = stem.substr(0, stem.rfind('.'));
    for (int p = 0; p < pages; ++p) {
        f.pageFiles.push_back(stem + "_" + std::to_string(p) + ".png");
        if (!writePagePng(folder + f.pageFiles.back(), glyphs, p, f.pageWidth, f.pageHeight))
            fail("cannot write " + folder + f.pageFiles.back());
    }
    writeDescription(outPath, f, glyphs, kernings);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
