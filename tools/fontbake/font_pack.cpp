// Shelf packing of glyph boxes onto pages and the page PNG writer of fontbake.
// Glyphs are placed tallest first, left to right in rows; the result is deterministic.
#include "font_pack.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

int packGlyphs(std::vector<BakedGlyph>& glyphs, int pageWidth, int pageHeight, int spacing)
{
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
        if (g.width + 2 * spacing > pageWidth || g.height + 2 * spacing > pageHeight)
            return 0;
        if (penX + g.width + spacing > pageWidth) { // next row
            penX = spacing;
            penY += rowHeight + spacing;
            rowHeight = 0;
        }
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
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, pageWidth, pageHeight, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < pageHeight; ++row)
        png_write_row(png, &rgba[static_cast<size_t>(row) * pageWidth * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}
