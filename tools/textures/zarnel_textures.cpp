// Textures of the Zarnel scene: deep space with a ringed planet, a satellite of gold foil and
// solar wings, and a flower that opens in front of the camera.
// Each recipe is listed by name in RECIPES at the end; texgen_zarnel makes them.
#include "recipes.h"

#include <cmath>

namespace {

constexpr float PI = 3.14159265f;

// Stars over a teal and magenta nebula, wraps around; 2048 pixels round, the stars points.
Image makeZarnelSpace()
{
    const int width = 2048, height = 1024;
    return paintImage(width, height, [&](int x, int y) -> Rgba {
        const float u = x / 256.0f, v = y / 256.0f;
        const float cloud = fbm(u, v, 8, 7, 301), dust = fbm(u * 2 + 5, v * 2, 16, 6, 302);
        Rgba c = mix(hex(0x010208), hex(0x0a3a4a), smooth(0.5f, 0.85f, cloud) * 0.8f);
        c = mix(c, hex(0x6a1458), smooth(0.55f, 0.9f, dust) * 0.6f);
        c = mix(c, hex(0xffffff), skyStars(x, y, width, 0.12f, 90));
        return mix(c, hex(0xbfd8ff), skyStars(x + 7, y + 3, width, 0.01f, 900));
    });
}

// Banded amber gas giant with a storm, wraps around; painted at 1024 x 512 from its 512 x 256
// design, so the planet is at most about once magnified where it is largest on screen.
Image makeZarnelPlanet()
{
    const int width = 512, height = 256;
    return paintScaled(width, height, 2, [&](float x, float y) -> Rgba {
        const float warp = fbm(x / 64.0f, y / 32.0f, 8, 5, 411) - 0.5f;
        const float band = 0.5f + 0.5f * std::sin((y / static_cast<float>(height) + 0.08f * warp) * PI * 14);
        Rgba c = mix(hex(0x7a3a14), hex(0xf0c080), band);
        c = mix(c, hex(0xfff0d8), smooth(0.6f, 0.9f, fbm(x / 16.0f, y / 8.0f, 32, 4, 412)) * 0.3f);
        const float storm = std::hypot((x - 340) / 28.0f, (y - 150) / 16.0f);
        c = mix(c, hex(0xc03a1a), (1 - smooth(0.6f, 1.0f, storm)) * 0.9f);
        return c;
    });
}

// The planet's rings: bands across u, transparent gaps in alpha.
Image makeZarnelRing()
{
    const int width = 256, height = 16;
    Image image(width, height);
    for (int x = 0; x < width; ++x) {
        const float u = x / static_cast<float>(width);
        const float density = smooth(0.0f, 0.1f, u) * (1 - smooth(0.9f, 1.0f, u)) *
                              (0.55f + 0.45f * std::sin(u * 90) * std::sin(u * 23)) * (std::fabs(u - 0.62f) < 0.04f ? 0.1f : 1.0f);
        const Rgba c = mix(hex(0x8a6a50), hex(0xf0e0c8), density);
        for (int y = 0; y < height; ++y)
            image.at(x, y) = {c.r, c.g, c.b, std::fmax(0.0f, density)};
    }
    return image;
}

// Crinkled gold insulation foil, tileable.
Image makeZarnelFoil()
{
    const int size = 256;
    return paintImage(size, size, [&](int x, int y) -> Rgba {
        const float crinkle = fbm(x / 16.0f, y / 16.0f, 16, 5, 501);
        const float facet = std::fabs(fbm(x / 8.0f, y / 8.0f, 32, 2, 502) - 0.5f) * 2;
        Rgba c = mix(hex(0x6a4008), hex(0xffd870), crinkle);
        c = mix(c, hex(0xfff8d0), smooth(0.7f, 0.95f, facet));
        return c;
    });
}

// Blue solar cells in a silver frame, tileable.
Image makeZarnelSolar()
{
    const int size = 256;
    return paintImage(size, size, [&](int x, int y) -> Rgba {
        const int cx = x % 32, cy = y % 32;
        const bool frame = cx < 2 || cy < 2;
        const float sheen = 0.5f + 0.5f * std::sin((x + 2 * y) * 0.02f);
        Rgba c = mix(hex(0x0a1a5a), hex(0x2a5ab0), sheen * 0.7f + 0.3f * fbm(x / 32.0f, y / 32.0f, 8, 2, 601));
        if (cx % 8 == 0)
            c = mix(c, hex(0x8aa0c0), 0.35f); // the cells' fine contact lines
        return frame ? hex(0xc8ccd4) : c;
    });
}

// A petal: white at the root to magenta at the tip, with veins.
Image makeZarnelPetal()
{
    const int size = 128;
    return paintImage(size, size, [&](int x, int y) -> Rgba {
        const float u = x / static_cast<float>(size), v = y / static_cast<float>(size); // v: root to tip
        Rgba c = mix(hex(0xfff4e0), hex(0xe0207a), smooth(0.1f, 0.7f, v));
        c = mix(c, hex(0x60104a), smooth(0.85f, 1.0f, v) * 0.5f);
        const float vein = std::fabs(std::sin((u - 0.5f) * PI * 9 / (0.3f + v)));
        c = mix(c, hex(0xffd0e8), (1 - smooth(0.0f, 0.15f, vein)) * 0.4f * (1 - v));
        return c;
    });
}

} // namespace

const RecipeList RECIPES = {
    {"zarnel_space", makeZarnelSpace, false},
    {"zarnel_planet", makeZarnelPlanet, false},
    {"zarnel_ring", makeZarnelRing, false},
    {"zarnel_foil", makeZarnelFoil, false},
    {"zarnel_solar", makeZarnelSolar, false},
    {"zarnel_petal", makeZarnelPetal, false},
};
