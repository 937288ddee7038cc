// Shelf packing of glyph boxes onto pages and the page PNG writer of fontbake.
// Glyphs are placed tallest first, left to right in rows; the result is deterministic.
#include "font_pack.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "png_writer.h"

// Gives each glyph box a page and position, then paints one page at a time from those positions.
// packGlyphs must run before writePagePng, which takes the placement from the glyphs themselves.
int packGlyphs(std::vector<BakedGlyph>& glyphs, int pageWidth, int pageHeight, int spacing)
{
    // Indices are sorted instead of glyphs, so the caller's order survives; the stable sort keeps
    // equal heights in that order.
    std::vector<size_t> order(glyphs.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return glyphs[a].height > glyphs[b].height;
    });
    int page = 0, penX = spacing, penY = spacing, rowHeight = 0;
    bool used = false;
    for (size_t i : order) {
        BakedGlyph& g = glyphs[i];
        if (g.width == 0 || g.height == 0)
            continue;
        // A box that passes fits on a fresh page, so the wraps below need no second check.
        if (g.width + 2 * spacing > pageWidth || g.height + 2 * spacing > pageHeight)
            return 0;
        // With page width 64, spacing 2 and two boxes 30 wide, the second would need 34 + 30 + 2 =
        // 66 and starts a new row.
        if (penX + g.width + spacing > pageWidth) { // next row
            penX = spacing;
            penY += rowHeight + spacing;
            rowHeight = 0;
        }
        // Tested after the row wrap, which may have moved penY down.
        if (penY + g.height + spacing > pageHeight) { // next page
            ++page;
            penX = spacing;
            penY = spacing;
            rowHeight = 0;
        }
        g.x = penX;
        g.y = penY;
        g.page = page;
        penX += g.width + spacing;
        rowHeight = std::max(rowHeight, g.height);
        used = true;
    }
    return used ? page + 1 : 1;
}

static std::vector<uint8_t> pagePixels(const std::vector<BakedGlyph>& glyphs, int page,
                                       int pageWidth, int pageHeight)
{
    // Transparent pixels stay white, so filtering at glyph edges does not blend in a dark colour.
    std::vector<uint8_t> rgba(static_cast<size_t>(pageWidth) * pageHeight * 4, 255);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 0;
    for (const BakedGlyph& g : glyphs) {
        if (g.page != page || g.width == 0 || g.height == 0)
            continue;
        for (int row = 0; row < g.height; ++row)
            for (int col = 0; col < g.width; ++col) {
                size_t at = (static_cast<size_t>(g.y + row) * pageWidth + g.x + col) * 4;
                rgba[at + 3] = g.alpha[static_cast<size_t>(row) * g.width + col];
            }
    }
    return rgba;
}

bool writePagePng(const std::string& path, const std::vector<BakedGlyph>& glyphs, int page,
                  int pageWidth, int pageHeight)
{
    std::vector<uint8_t> rgba = pagePixels(glyphs, page, pageWidth, pageHeight);
    return writePngBytes(path, pageWidth, pageHeight, 4, rgba.data());
}
