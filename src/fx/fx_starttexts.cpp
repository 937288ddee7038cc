// StartTextsFx, timeline row "fx_starttexts": the opening page. The year 1992 types in digit by
// digit with its echoes, three lines follow below it and a footnote at the bottom, and all of it
// fades out in the second after the hold ends while the logo already draws. Drawn with the
// global font and quad renderer, which exist before the init pass.
#include <irrlicht.h>

#include "core/fx.h"
#include "core/text_objects.h"
#include "fx/effects.h"
#include "fx/ramps.h"
#include "fx/text_fx.h"

using namespace irr;

namespace {

// Windows-1252 byte strings.
const TimedText TITLES[] = {{3716, "1 "}, {4249, "1 9 9"}, {5309, "1 9 9 2"}};
const TimedText LOWER_LINES[] = {{8494, "rOOv\n"}, {8757, "is\n"}, {9557, "born*\n"}};
constexpr int FOOTNOTE_FROM_MS = 12210;
const char* const FOOTNOTE = "* originally known as gOmbUs tuotanto";

TextPageFx instance(drawStartPage);

} // namespace

Fx& startTextsFx = instance;

void drawStartPage(Font* pageFont, double time, int timeMs, double holdEnd)
{
    pageFont->blendMode = BLEND_ALPHA;
    const float end = static_cast<float>(holdEnd);
    const float fade = 1.0f - linearStep(static_cast<float>(time), end, end + 1.0f);
    const ColorBytes color = toColorBytes(1, 1, 1, fade);

    drawTitleAndEchoes(pageFont, textAt(TITLES, 3, timeMs), 240, time, fade);
    // Still additive from the echoes.
    char block[TEXT_BLOCK_SIZE];
    buildBlock(block, LOWER_LINES, 3, timeMs);
    pageFont->drawBox(PAGE_CENTRE_X, 360, block, DRAW_HCENTER, 0.5f, 0, &color, 0);
    if (timeMs >= FOOTNOTE_FROM_MS)
        pageFont->drawText(PAGE_CENTRE_X, 684, FOOTNOTE, DRAW_HCENTER | DRAW_BOTTOM, 0.25f, &color, -1);
    pageFont->blendMode = BLEND_ALPHA;
}
