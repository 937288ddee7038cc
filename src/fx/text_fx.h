// What the opening and closing texts (fx_starttexts.cpp, fx_endtexts.cpp) share: texts that
// appear at set demo times, the typed title with its train of expanding echoes, the empty scene
// each draws first, and each effect's page drawn through any Font (so tests can watch the
// calls). Pages draw into the quad renderer's open batch and leave the font's blend mode at 0.
#pragma once

#include <irrlicht.h>

#include <cmath>
#include <cstring>

#include "core/demo.h"
#include "core/fx.h"
#include "core/text_objects.h"
#include "fx/scene_fx.h"
#include "text/font.h"
#include "text/layout_area.h"
#include "text/quad_renderer.h"

// A text due from `fromMs` (demo time in whole milliseconds) on.
struct TimedText {
    int fromMs;
    const char* text;
};

constexpr int TEXT_BLOCK_SIZE = 1024;

// The last of the texts (in rising fromMs order) whose time has come; "" before the first.
inline const char* textAt(const TimedText* texts, int count, int timeMs)
{
    const char* shown = "";
    for (int i = 0; i < count && timeMs >= texts[i].fromMs; ++i)
        shown = texts[i].text;
    return shown;
}

// Zero-fills the block and appends, in order, each line whose time has come. A line that
// would not fit with its terminating zero is left out.
inline void buildBlock(char (&block)[TEXT_BLOCK_SIZE], const TimedText* lines, int count,
                       int timeMs)
{
    std::memset(block, 0, sizeof block);
    size_t used = 0;
    for (int i = 0; i < count; ++i) {
        const size_t length = std::strlen(lines[i].text);
        if (timeMs < lines[i].fromMs || used + length >= sizeof block)
            continue;
        std::memcpy(block + used, lines[i].text, length);
        used += length;
    }
}

// The pages' texts are centred on the layout area's middle column.
constexpr int PAGE_CENTRE_X = LAYOUT_WIDTH / 2;

// The title centred on (PAGE_CENTRE_X, y), alpha-blended, then eight additive copies of it evenly spread
// in phase over a 10 s cycle: phase p gives scale (1 + p)^3 and alpha (1 - p) / 5 x fade.
inline void drawTitleAndEchoes(Font* pageFont, const char* title, float y, double time, float fade)
{
    const int centred = DRAW_HCENTER | DRAW_VCENTER;
    const ColorBytes titleColor = toColorBytes(1, 1, 1, fade);
    pageFont->blendMode = BLEND_ALPHA;
    pageFont->drawText(PAGE_CENTRE_X, y, title, centred, 1.0f, &titleColor, -1);
    pageFont->blendMode = BLEND_ADD;
    const double base = time * 0.1;
    for (int i = 0; i < 8; ++i) {
        const float p = std::fmod(static_cast<float>(i * 0.125 + base), 1.0f);
        const float k = p + 1.0f;
        const ColorBytes color = toColorBytes(1, 1, 1, (2.0f - k) / 5.0f * fade);
        pageFont->drawText(PAGE_CENTRE_X, y, title, centred, k * k * k, &color, -1);
    }
}

// A scene manager of its own holding only a camera at (0, 1, -5) looking at (0, 0, 100), so
// drawing it shows nothing; null without a device or scene manager.
inline irr::scene::ISceneManager* createEmptyScene()
{
    return createSceneWithCamera(irr::core::vector3df(0, 1, -5));
}

// One frame of each page, for demo time `time` (`timeMs` the same in whole ms); `holdEnd` is
// the effect's. Called by the effects' render between the quad renderer's begin and end.
void drawStartPage(Font* pageFont, double time, int timeMs, double holdEnd);
void drawEndPage(Font* pageFont, double time, int timeMs, double holdEnd);

// The effect both pages are, `drawPage` its page: init makes the empty scene, render draws it
// and then the page in one batch of the global quad renderer with the global font.
class TextPageFx : public Fx {
public:
    using PageDrawer = void (*)(Font*, double, int, double);
    explicit TextPageFx(PageDrawer drawPage) : drawPage(drawPage) {}

    bool init() override
    {
        scene = createEmptyScene();
        if (!scene)
            return false;
        initialized = true;
        return true;
    }

    void deinit() override
    {
        if (scene)
            scene->drop();
        scene = nullptr;
        initialized = false;
    }

    void render(double time, int timeMs) override
    {
        scene->drawAll();
        quadRenderer->begin();
        drawPage(font, time, timeMs, holdEnd);
        quadRenderer->end();
    }

private:
    PageDrawer drawPage;
    irr::scene::ISceneManager* scene = nullptr; // empty apart from its camera
};
