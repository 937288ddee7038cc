// Glyph images, shelf packing onto fixed-size pages, and PNG output for fontbake.
// fontbake.cpp renders the glyphs and calls packGlyphs, then writePagePng for each page.
// Packing keeps `spacing` empty pixels between boxes so bilinear sampling never mixes glyphs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BakedGlyph {
    int code = 0;             // Windows-1252 code
    int width = 0, height = 0; // box size in the page, padding included (0 for blank glyphs)
    std::vector<uint8_t> alpha; // width * height coverage values, padding included
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int x = 0, y = 0, page = 0; // set by packGlyphs
};

// Places every glyph with a non-empty box; blank glyphs stay at (0, 0) of page 0.
// Returns the number of pages used, or 0 when a glyph is larger than a page.
int packGlyphs(std::vector<BakedGlyph>& glyphs, int pageWidth, int pageHeight, int spacing);

// Writes page `page` as an RGBA PNG: white everywhere, alpha from the glyph coverage.
bool writePagePng(const std::string& path, const std::vector<BakedGlyph>& glyphs, int page,
                  int pageWidth, int pageHeight);
