// Textures of the Ostrel scene: nested shells of brass and enamel around a glowing core,
// under a nebula sky.
// Each recipe is listed by name in RECIPES at the end; texgen_ostrel makes them.
#include "recipes.h"

#include <cmath>

namespace {

// Distance to the nearest point of a square grid of `cell` pixels, in pixels.
float gridDistance(int x, int y, int cell)
{
    const int dx = x % cell, dy = y % cell;
    return static_cast<float>(std::min(std::min(dx, cell - dx), std::min(dy, cell - dy)));
}

// Riveted brass panels, tileable.
Image makeOstrelBrass()
{
    const int size = 256;
    const Rgba dark = hex(0x5a3a14), light = hex(0xe8c274);
    return paintImage(size, size, [&](int x, int y) -> Rgba {
        const float grain = fbm(x / 32.0f, y / 4.0f, 8, 4, 3);
        Rgba c = mix(dark, light, 0.35f + 0.55f * grain);
        // Seams between panels, and rivets a little in from each corner.
        const float seam = smooth(0.0f, 2.5f, gridDistance(x, y, 64));
        const int rx = (x + 8) % 64, ry = (y + 8) % 64;
        const float rivet = 1 - smooth(2.0f, 3.5f, std::hypot(rx - 8.0f, ry - 8.0f));
        c = mix(mix(hex(0x24160a), c, seam), hex(0xfff0c0), rivet * 0.9f);
        return c;
    });
}

// Deep teal enamel with a gold lattice, tileable.
Image makeOstrelEnamel()
{
    const int size = 256;
    const float k = 2 * 3.14159265f * 4 / size;
    return paintImage(size, size, [&](int x, int y) -> Rgba {
        const float depth = fbm(x / 64.0f, y / 64.0f, 4, 3, 11);
        Rgba c = mix(hex(0x061e3a), hex(0x1a7a9a), depth);
        // Gold filigree: a lattice of diamonds where two sine waves cross zero.
        const float a = std::fabs(std::sin((x + y) * k)), b = std::fabs(std::sin((x - y) * k));
        const float line = 1 - smooth(0.03f, 0.09f, std::fmin(a, b));
        c = mix(c, hex(0xf2c14e), line);
        return c;
    });
}

// A sky of purple and blue cloud with stars, wraps around; 2048 pixels round, so that at 1080p
// it is magnified about twice where the camera looks straight at it.
Image makeOstrelNebula()
{
    const int width = 2048, height = 1024;
    return paintImage(width, height, [&](int x, int y) -> Rgba {
        const float u = x / 256.0f, v = y / 256.0f;
        const float cloud = fbm(u, v, 8, 7, 23);
        const float veil = fbm(u * 0.5f + 3, v * 0.5f, 4, 6, 41);
        Rgba c = mix(hex(0x03020a), hex(0x3a1050), smooth(0.45f, 0.8f, cloud));
        c = mix(c, hex(0x1a4a9a), smooth(0.5f, 0.85f, veil) * 0.7f);
        return mix(c, hex(0xfff4ff), skyStars(x, y, width, 0.09f, 61));
    });
}

// A soft orange halo on black, for additive billboards.
Image makeOstrelGlow()
{
    const int size = 128;
    return paintImage(size, size, [&](int x, int y) -> Rgba {
        const float r = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f) / (size / 2.0f);
        const float glow = std::pow(std::fmax(0.0f, 1 - r), 2.2f);
        const Rgba c = mix(hex(0x000000), mix(hex(0xff6a10), hex(0xfff2c0), glow * glow), glow);
        return {c.r, c.g, c.b, 1.0f};
    });
}

} // namespace

const RecipeList RECIPES = {
    {"ostrel_brass", makeOstrelBrass, false},
    {"ostrel_enamel", makeOstrelEnamel, false},
    {"ostrel_nebula", makeOstrelNebula, false},
    {"ostrel_glow", makeOstrelGlow, false},
};
