// Even figure spacing and figure-centred line boxes for fontbake (see figure_metrics.h).
// Works on the padded glyph images: ink is coverage of INK_ALPHA or more, positions are in the
// image's pixels, offset from the pen by xoffset and from the line box's top by yoffset.
#include "figure_metrics.h"

#include <algorithm>
#include <cmath>

namespace {

struct Ink {
    int left = 0, right = 0, top = 0, bottom = 0; // image pixels, right and bottom included
};

bool isInk(const BakedGlyph& g, int x, int y)
{
    return g.alpha[static_cast<size_t>(y) * g.width + x] >= INK_ALPHA;
}

Ink inkBox(const BakedGlyph& g)
{
    Ink box{g.width, -1, g.height, -1};
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (isInk(g, x, y)) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// Ten pointers to the figures 0..9, or an empty list when one is missing or blank.
std::vector<BakedGlyph*> figures(std::vector<BakedGlyph>& glyphs)
{
    std::vector<BakedGlyph*> found(10, nullptr);
    for (BakedGlyph& g : glyphs)
        if (g.code >= '0' && g.code <= '9' && g.width > 0 && inkBox(g).right >= 0)
            found[g.code - '0'] = &g;
    for (BakedGlyph* g : found)
        if (!g)
            return {};
    return found;
}

// Mean depth of the white in from the ink's outermost column, over rows [top, bottom] of the
// line box; `fromLeft` picks the side.
double meanEdgeDepth(const BakedGlyph& g, const Ink& ink, int top, int bottom, int depth, bool fromLeft)
{
    double sum = 0;
    for (int row = top; row <= bottom; ++row) {
        const int y = row - g.yoffset;
        int d = depth;
        if (y >= 0 && y < g.height)
            for (int i = 0; i < depth; ++i)
                if (isInk(g, fromLeft ? ink.left + i : ink.right - i, y)) {
                    d = i;
                    break;
                }
        sum += d;
    }
    return sum / (bottom - top + 1);
}

} // namespace

void spaceFiguresEvenly(std::vector<BakedGlyph>& glyphs, int depth)
{
    const std::vector<BakedGlyph*> digits = figures(glyphs);
    if (digits.empty())
        return;
    // The band every figure covers, in line box rows.
    int top = -1000000, bottom = 1000000;
    for (const BakedGlyph* g : digits) {
        const Ink ink = inkBox(*g);
        top = std::max(top, g->yoffset + ink.top);
        bottom = std::min(bottom, g->yoffset + ink.bottom);
    }
    std::vector<double> leftDepth, rightDepth;
    double target = 0;
    for (const BakedGlyph* g : digits) {
        const Ink ink = inkBox(*g);
        leftDepth.push_back(meanEdgeDepth(*g, ink, top, bottom, depth, true));
        rightDepth.push_back(meanEdgeDepth(*g, ink, top, bottom, depth, false));
        const int leftBearing = g->xoffset + ink.left;
        const int rightBearing = g->xadvance - (g->xoffset + ink.right + 1);
        target += leftBearing + leftDepth.back() + rightBearing + rightDepth.back();
    }
    target /= 2 * digits.size();
    for (size_t i = 0; i < digits.size(); ++i) {
        BakedGlyph& g = *digits[i];
        const Ink ink = inkBox(g);
        g.xoffset = static_cast<int>(std::lround(target - leftDepth[i])) - ink.left;
        const double inkEnd = g.xoffset + ink.right + 1;
        g.xadvance = static_cast<int>(std::lround(inkEnd + target - rightDepth[i]));
    }
}

int centreFiguresInLine(std::vector<BakedGlyph>& glyphs, int lineHeight)
{
    const std::vector<BakedGlyph*> digits = figures(glyphs);
    if (digits.empty())
        return 0;
    double middle = 0;
    for (const BakedGlyph* g : digits) {
        const Ink ink = inkBox(*g);
        middle += g->yoffset + (ink.top + ink.bottom + 1) * 0.5;
    }
    middle /= digits.size();
    const int shift = static_cast<int>(std::lround(lineHeight * 0.5 - middle));
    for (BakedGlyph& g : glyphs)
        if (g.width > 0)
            g.yoffset += shift;
    return shift;
}
