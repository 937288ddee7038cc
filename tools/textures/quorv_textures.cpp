// Textures of the Quorv scene: a back alley at night with brick walls, wet cobbles, a lit
// window, a street lamp, a rubbish bin, a beach ball and a bottle.
// Each recipe is listed by name in RECIPES at the end; texgen_quorv makes them.
#include "recipes.h"

#include <cmath>

namespace {

constexpr float PI = 3.14159265f;

uint32_t cellHash(int x, int y, uint32_t seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ seed * 83492791u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float cellRandom(int x, int y, uint32_t seed)
{
    return (cellHash(x, y, seed) & 0xffff) / 65535.0f;
}

// The walls and cobbles are painted at twice their 256-unit design size: the camera walks
// within a couple of units of both.
constexpr int DESIGN = 256, SCALE = 2;

// Where a design-space point lies in a course of `w` x `h` cells, every other row shifted by
// half a cell: the cell and the distance to its nearest edge.
struct Course {
    int col, row;
    float edge;
};

Course courseAt(float x, float y, float w, float h)
{
    const int row = static_cast<int>(y / h);
    const float xs = std::fmod(x + (row % 2) * w / 2, static_cast<float>(DESIGN));
    const float ix = std::fmod(xs, w), iy = std::fmod(y, h);
    return {static_cast<int>(xs / w), row, std::fmin(std::fmin(ix, w - ix), std::fmin(iy, h - iy))};
}

// Red-brown bricks with grimy mortar, tileable.
Image makeQuorvBricks()
{
    return paintScaled(DESIGN, DESIGN, SCALE, [&](float x, float y) -> Rgba {
        const Course b = courseAt(x, y, 64, 32);
        const float mortar = 1 - smooth(1.5f, 3.5f, b.edge);
        const float tone = cellRandom(b.col, b.row, 5);
        Rgba brick = mix(hex(0x7a2e1c), hex(0xb8543a), tone);
        brick = mix(brick, hex(0x3a1a14), 0.5f * fbm(x / 16.0f, y / 16.0f, 16, 5, 9));
        const float grime = smooth(0.55f, 0.85f, fbm(x / 64.0f, y / 32.0f, 4, 5, 17));
        Rgba c = mix(brick, hex(0x6a6460), mortar);
        return mix(c, hex(0x1c1a1c), grime * 0.6f);
    });
}

// Dark wet cobblestones with blue sheen, tileable.
Image makeQuorvCobbles()
{
    return paintScaled(DESIGN, DESIGN, SCALE, [&](float x, float y) -> Rgba {
        const Course c = courseAt(x, y, 32, 32);
        const float jitter = 3 * fbm(x / 8.0f, y / 8.0f, 32, 3, 2);
        const float edge = smooth(1.0f, 6.0f + jitter, c.edge);
        const float tone = cellRandom(c.col, c.row, 31);
        Rgba stone = mix(hex(0x3c3e48), hex(0x6a6878), tone * 0.8f + 0.2f * fbm(x / 8.0f, y / 8.0f, 32, 4, 4));
        // The rounded top of each stone catches the lamp: a bluish wet sheen.
        stone = mix(stone, hex(0x9ab0d8), 0.35f * edge * edge * fbm(x / 32.0f, y / 32.0f, 8, 4, 6));
        return mix(hex(0x121216), stone, edge);
    });
}

// Night sky: deep blue to violet haze at the horizon, stars, wraps around; 2048 pixels round,
// from the zenith (top row) to the horizon (bottom row): the dome is a hemisphere.
Image makeQuorvNight()
{
    const int width = 2048, height = 512;
    return paintImage(width, height, [&](int x, int y) -> Rgba {
        const float v = y / float(height - 1); // 0 at the zenith
        Rgba c = mix(hex(0x040818), hex(0x1a2a5a), smooth(0.2f, 0.9f, v));
        c = mix(c, hex(0x6a3a6a), smooth(0.75f, 1.0f, v) * 0.7f);
        const float cloud = smooth(0.5f, 0.8f, fbm(x / 256.0f, y / 64.0f, 8, 7, 77));
        c = mix(c, hex(0x3a4a78), cloud * 0.6f * v);
        return mix(c, hex(0xfff8e0), skyStars(x, y, width, 0.06f, 8) * (1 - cloud));
    });
}

// A warm lit window with frame and curtains.
Image makeQuorvWindow()
{
    const int size = 256;
    return paintImage(size, size, [&](int x, int y) -> Rgba {
        const float u = x / float(size), v = y / float(size);
        const float glow = 1 - 0.6f * std::hypot(u - 0.5f, v - 0.4f);
        Rgba c = mix(hex(0xd8701c), hex(0xfff2c8), glow * glow);
        // Curtains drawn half-way from each side, with folds.
        const float curtain = 1 - smooth(0.26f, 0.3f, std::fmin(u, 1 - u));
        const Rgba cloth = mix(hex(0x7a1020), hex(0xd0404a), 0.5f + 0.5f * std::sin(u * 70));
        c = mix(c, cloth, curtain * 0.9f);
        const bool frame = u < 0.07f || u > 0.93f || v < 0.07f || v > 0.93f
            || std::fabs(u - 0.5f) < 0.025f || std::fabs(v - 0.45f) < 0.025f;
        return frame ? hex(0x1e1610) : c;
    });
}

// Beach ball: six coloured gores, white caps at the poles.
Image makeQuorvBall()
{
    const int width = 256, height = 128;
    const Rgba gores[6] = {hex(0xe8281e), hex(0xffffff), hex(0x1e6ae8), hex(0xffd21e), hex(0x1eb85a), hex(0xff7a1e)};
    return paintImage(width, height, [&](int x, int y) -> Rgba {
        const float v = y / float(height - 1);
        Rgba c = gores[x * 6 / width];
        const float cap = smooth(0.14f, 0.1f, std::fmin(v, 1 - v));
        c = mix(c, hex(0xf4f0e8), cap);
        return mix(c, hex(0x000000), 0.12f * fbm(x / 16.0f, y / 16.0f, 16, 3, 12));
    });
}

// Green painted, ribbed metal with rust, tileable around.
// Painted 512 high from its 256-unit design: close by, at 66 s, the bin's height is magnified
// about three and a half times at 1920x1080 (its round less than once).
Image makeQuorvBin()
{
    const int size = 256;
    return paintImage(size, 2 * size, [&](int x, int row) -> Rgba {
        const float y = (row + 0.5f) / 2;
        const float rib = 0.5f + 0.5f * std::cos(x * 2 * PI * 16 / size);
        Rgba c = mix(hex(0x1e4a2a), hex(0x3e8a4e), rib);
        const float rust = smooth(0.6f, 0.75f, fbm(x / 32.0f, y / 32.0f, 8, 5, 51));
        c = mix(c, mix(hex(0x5a2a10), hex(0xa8581e), fbm(x / 8.0f, y / 8.0f, 32, 2, 52)), rust);
        // Grime runs down from the rim.
        c = mix(c, hex(0x101810), 0.4f * smooth(0.3f, 0.0f, y / float(size)) * fbm(x / 4.0f, 0, 64, 2, 53));
        return c;
    });
}

// Green bottle glass with a paper label band.
Image makeQuorvGlass()
{
    const int width = 128, height = 256;
    return paintImage(width, height, [&](int x, int y) -> Rgba {
        const float v = y / float(height - 1);
        const float sheen = std::pow(0.5f + 0.5f * std::cos((x / float(width) - 0.2f) * 2 * PI), 8.0f);
        Rgba c = mix(hex(0x0a3a14), hex(0x3aa040), 0.4f + 0.3f * sheen);
        c = mix(c, hex(0xe8fff0), sheen * 0.7f);
        if (v > 0.45f && v < 0.7f) {
            Rgba label = mix(hex(0xf2e6c0), hex(0xc8102e), smooth(0.52f, 0.53f, v) * smooth(0.63f, 0.62f, v));
            c = mix(label, hex(0x000000), 0.15f * fbm(x / 8.0f, y / 8.0f, 16, 2, 61));
        }
        return c;
    });
}

// A soft orange glow on black, for additive billboards.
Image makeQuorvGlow()
{
    const int size = 128;
    return paintImage(size, size, [&](int x, int y) -> Rgba {
        const float r = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f) / (size / 2.0f);
        const float glow = std::pow(std::fmax(0.0f, 1 - r), 2.5f);
        return mix(hex(0x000000), mix(hex(0xff7a18), hex(0xfff4d0), glow * glow), glow);
    });
}

// Weathered crate planks, tileable.
Image makeQuorvWood()
{
    const int size = 256, plank = 64;
    return paintImage(size, size, [&](int x, int y) -> Rgba {
        const int p = y / plank;
        const float grain = fbm(x / 64.0f, y / 3.0f + p * 7, 4, 4, 71 + p);
        Rgba c = mix(hex(0x4a3420), hex(0x9a7a50), 0.3f + 0.6f * grain);
        const float gap = 1 - smooth(0.5f, 2.5f, std::fmin(y % plank, plank - y % plank));
        return mix(c, hex(0x140e08), gap);
    });
}

} // namespace

// Weathered concrete for the walls' coping stones, tileable.
Image makeQuorvCoping()
{
    const int size = 256;
    return paintImage(size, size, [&](int x, int y) -> Rgba {
        const float stain = fbm(x / 64.0f, y / 64.0f, 4, 5, 91), grit = fbm(x / 4.0f, y / 4.0f, 64, 2, 92);
        Rgba c = mix(hex(0x4a4a52), hex(0x8a8a90), 0.4f * stain + 0.4f * grit);
        // A joint between slabs every 64 pixels.
        return mix(hex(0x1a1a20), c, smooth(0.0f, 2.0f, 32.0f - std::abs(x % 64 - 32)));
    });
}

// The soft dark patch under a thing that stands on the cobbles, where the sky and the lamp
// cannot reach: black, its opacity falling from the middle to nothing at the rim.
Image makeQuorvContact()
{
    const int size = 128;
    return paintImage(size, size, [&](int x, int y) -> Rgba {
        const float r = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f) / (size / 2.0f);
        const float shade = 1 - smooth(0.3f, 1.0f, r);
        return {0, 0, 0, 0.8f * shade * shade};
    });
}

const RecipeList RECIPES = {
    {"quorv_bricks", makeQuorvBricks, false},
    {"quorv_cobbles", makeQuorvCobbles, false},
    {"quorv_night", makeQuorvNight, false},
    {"quorv_window", makeQuorvWindow, false},
    {"quorv_ball", makeQuorvBall, false},
    {"quorv_bin", makeQuorvBin, false},
    {"quorv_glass", makeQuorvGlass, false},
    {"quorv_glow", makeQuorvGlow, false},
    {"quorv_wood", makeQuorvWood, false},
    {"quorv_coping", makeQuorvCoping, false},
    {"quorv_contact", makeQuorvContact, false},
};
