// Textures of the Plimso scene: a brain in a bell jar on a pedestal in a checker-floored lab.
// Each recipe is listed by name in RECIPES at the end; texgen_plimso makes them.
#include "recipes.h"

#include <algorithm>
#include <cmath>

namespace {

// Moist pink tissue with fine dark veins, tileable.
// Painted at 512 pixels from its 256-unit design: close to the jar the brain fills a fifth of
// the picture's width, and its veins are a texel or two wide.
Image makePlimsoBrain()
{
    return paintScaled(256, 256, 2, [&](float x, float y) -> Rgba {
        const float blotch = fbm(x / 32.0f, y / 32.0f, 8, 4, 51);
        const float vein = fbm(x / 16.0f + 7, y / 16.0f, 16, 3, 53);
        Rgba c = mix(hex(0xe89a9a), hex(0xffd0c8), blotch);
        const float line = 1 - smooth(0.0f, 0.035f, std::abs(vein - 0.5f));
        c = mix(c, hex(0x9a1a3a), line * 0.7f);
        return c;
    });
}

// Worn black and cream checker tiles, tileable.
// Painted at 512 pixels from its 256-unit design: the floor runs up to the camera.
Image makePlimsoTiles()
{
    return paintScaled(256, 256, 2, [&](float x, float y) -> Rgba {
        const bool cream = (static_cast<int>(x / 128) + static_cast<int>(y / 128)) % 2 == 0;
        const float dirt = fbm(x / 32.0f, y / 32.0f, 8, 6, 61);
        Rgba c = cream ? mix(hex(0xf0e6c8), hex(0xb8a888), dirt) : mix(hex(0x101018), hex(0x303040), dirt);
        const float mx = std::fmod(x, 128.0f), my = std::fmod(y, 128.0f);
        const float d = std::fmin(std::fmin(mx, 128 - mx), std::fmin(my, 128 - my));
        return mix(hex(0x2a2420), c, smooth(0.0f, 2.0f, d));
    });
}

// Lab wall: dark purple panels with glowing green readout strips.
Image makePlimsoWall()
{
    const int width = 512, height = 256;
    return paintImage(width, height, [&](int x, int y) -> Rgba {
        const float grime = fbm(x / 32.0f, y / 32.0f, 16, 4, 71);
        Rgba c = mix(hex(0x1a0e2c), hex(0x4a3070), grime);
        const int px = x % 128, py = y % 128;
        const float seam = static_cast<float>(std::min(std::min(px, 128 - px), std::min(py, 128 - py)));
        c = mix(hex(0x06040a), c, smooth(0.0f, 3.0f, seam));
        // A readout strip in each panel: bars of green whose lengths come from the noise.
        if (py > 80 && py < 112 && px > 16 && px < 112 && (py / 6) % 2 == 0) {
            const float len = 16 + 96 * fbm(x / 128 * 3.0f + py, 1.0f, 64, 1, 73);
            if (px < len)
                c = mix(hex(0x30ff80), hex(0xe0ffe0), 0.3f * grime);
        }
        return c;
    });
}

// Brushed steel with engraved rings, tileable.
Image makePlimsoMetal()
{
    const int size = 256;
    return paintImage(size, size, [&](int x, int y) -> Rgba {
        const float brush = fbm(x / 64.0f, y / 1.5f, 4, 3, 81);
        Rgba c = mix(hex(0x5a6470), hex(0xd8e0e8), brush);
        const int ring = y % 64;
        if (ring < 3)
            c = mix(c, hex(0x181c20), 0.8f);
        return c;
    });
}

// Faint streaks of reflection on black, for an additive bell jar.
Image makePlimsoGlass()
{
    const int size = 256;
    return paintImage(size, size, [&](int x, int y) -> Rgba {
        // Two soft vertical highlights, as a curved pane reflects a room's windows.
        const float a = std::exp(-std::pow((x - 60) / 10.0f, 2.0f)), b = std::exp(-std::pow((x - 90) / 4.0f, 2.0f));
        const float tint = 0.10f + 0.06f * fbm(x / 32.0f, y / 32.0f, 8, 3, 91);
        Rgba c = mix(hex(0x000000), hex(0x60a0c0), tint);
        c = mix(c, hex(0xe0f4ff), std::min(1.0f, 0.7f * a + 0.5f * b));
        return c;
    });
}

// A violet-white spark, for additive billboards.
Image makePlimsoSpark()
{
    const int size = 128;
    return paintImage(size, size, [&](int x, int y) -> Rgba {
        const float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
        const float r = std::hypot(dx, dy) / (size / 2.0f);
        const float glow = std::pow(std::max(0.0f, 1 - r), 2.5f);
        const float rays = std::pow(std::max(0.0f, 1 - std::min(std::abs(dx), std::abs(dy)) / 3.0f), 2.0f) * (1 - r);
        Rgba c = mix(hex(0x8020ff), hex(0xffffff), glow);
        return mix(hex(0x000000), c, std::min(1.0f, glow * 1.5f + std::max(0.0f, rays)));
    });
}

} // namespace

const RecipeList RECIPES = {
    {"plimso_brain", makePlimsoBrain, false},
    {"plimso_tiles", makePlimsoTiles, false},
    {"plimso_wall", makePlimsoWall, false},
    {"plimso_metal", makePlimsoMetal, false},
    {"plimso_glass", makePlimsoGlass, false},
    {"plimso_spark", makePlimsoSpark, false},
};
