// Metrics fontbake sets on the baked glyphs rather than taking them from the font: even optical
// spacing of the figures 0 to 9 and a line box whose middle is the figures' middle.
// fontbake.cpp calls both after rendering, before packing; glyphs keep their images.
#pragma once

#include <vector>

#include "font_pack.h"

// The white a figure shows beside its neighbour, in pixels: its ink's side bearing plus the mean,
// over the rows of the figure band, of how far the ink's edge lies in from its outermost point,
// each row counting at most `depth` (an open side such as the flag of a 1 reads as white only so
// deep). Both sides of every figure are set to the figures' mean, so any two figures standing
// side by side, or with one character between them, show the same white between them.
// Pairs of kerning involving a figure no longer fit and are the caller's to drop.
// Does nothing unless all ten figures have images.
void spaceFiguresEvenly(std::vector<BakedGlyph>& glyphs, int depth);

// Moves every glyph vertically so that the figures' ink is centred in a line box of
// `lineHeight` pixels; returns the shift (added to the yoffset of every glyph with an image,
// and to the baseline).
// Returns 0 and moves nothing unless all ten figures have images.
int centreFiguresInLine(std::vector<BakedGlyph>& glyphs, int lineHeight);

// Coverage from which a pixel counts as ink.
constexpr int INK_ALPHA = 128;
