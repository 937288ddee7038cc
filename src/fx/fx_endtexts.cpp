// EndTextsFx, timeline row "fx_endtexts": the closing page. The year 2012 types in with the
// opening's echoes and three lines follow; from 169.93 s the page eases up by 1000 pixels,
// bringing the thank-you block and the credits (placed below it by its line count) up from the
// bottom edge. The year and lines fade in the last second; the thank-you and credits do not.
#include <irrlicht.h>

#include "core/fx.h"
#include "core/text_objects.h"
#include "fx/effects.h"
#include "fx/ramps.h"
#include "fx/text_fx.h"

using namespace irr;

namespace {

// Windows-1252 byte strings: 0xE4 is the a with diaeresis.
const TimedText TITLES[] = {{156649, "2 "}, {157182, "2 0 1"}, {158242, "2 0 1 2"}};
const TimedText LOWER_LINES[] = {{161427, "rOOv\n"}, {161690, "hits\n"}, {162490, "two decades\n"}};
const char* const THANKS = "Thanks for watching\n\nrOOv 20 yr jubilee vavevadud\n"
                           "(rOOv 20v juhlasikerm\xE4)\n\n";
const char* const CREDITS = "precis+code: gOmbUs & saLvOmurkkE\n"
                            "music+font: oPLuUmVIsaRokkeli\n"
                            "thanks to: ronkeloxi and all other\n"
                            "lazy-working rOOv members who had\n"
                            "made the original materials used\n"
                            "in this potpourri.";
constexpr float SCROLL_FROM = 169.93f;
constexpr float SCROLL_PIXELS = 1000.0f;
constexpr float WRAP_WIDTH = 1216.0f;

TextPageFx instance(drawEndPage);

} // namespace

Fx& endTextsFx = instance;

void drawEndPage(Font* pageFont, double time, int timeMs, double holdEnd)
{
    pageFont->blendMode = BLEND_ALPHA;
    const float t = static_cast<float>(time);
    const float end = static_cast<float>(holdEnd);
    const float fade = 1.0f - linearStep(t, end - 1.0f, end);
    const float scroll = smoothStep(t, SCROLL_FROM, end) * SCROLL_PIXELS;
    const ColorBytes color = toColorBytes(1, 1, 1, fade);

    drawTitleAndEchoes(pageFont, textAt(TITLES, 3, timeMs), 240 - scroll, time, fade);
    // Still additive from the echoes.
    char block[TEXT_BLOCK_SIZE];
    buildBlock(block, LOWER_LINES, 3, timeMs);
    pageFont->drawBox(PAGE_CENTRE_X, 360 - scroll, block, DRAW_HCENTER, 0.5f, 0, &color, 0);

    const ColorBytes white = {255, 255, 255, 255}, paleYellow = {238, 238, 170, 255};
    const float thanksTop = LAYOUT_HEIGHT - scroll;
    const int lines = pageFont->drawBox(PAGE_CENTRE_X, thanksTop, THANKS, DRAW_HCENTER, 0.75f, WRAP_WIDTH,
                                    &white, 0);
    pageFont->drawBox(PAGE_CENTRE_X, thanksTop + lines * pageFont->getScaledLineHeight(0.75f), CREDITS, DRAW_HCENTER,
                  0.5f, WRAP_WIDTH, &paleYellow, 0);
    pageFont->blendMode = BLEND_ALPHA;
}
