// Textures of the Vop scene: a vaulted underground hall lit by neon, crossed by a hover drone.
// Each recipe is listed by name in RECIPES at the end; texgen_vop makes them.
#include "recipes.h"

#include <algorithm>
#include <cmath>

namespace {

// The hall's floor, walls and vault are painted at twice their 256-unit design size: the camera
// rides close to them.
constexpr int DESIGN = 256, SCALE = 2;

// Distance in design units to the nearest line of a grid of w x h cells.
float jointDistance(float x, float y, float w, float h)
{
    const float dx = std::fmod(x, w), dy = std::fmod(y, h);
    return std::fmin(std::fmin(dx, w - dx), std::fmin(dy, h - dy));
}

// Dark polished slabs with bevelled joints, tileable.
Image makeVopFloor()
{
    return paintScaled(DESIGN, DESIGN, SCALE, [&](float x, float y) -> Rgba {
        const float cloud = fbm(x / 32.0f, y / 32.0f, 8, 5, 5);
        const float fleck = fbm(x / 4.0f, y / 4.0f, 64, 3, 9);
        Rgba c = mix(hex(0x1c2438), hex(0x4a5a7a), cloud);
        c = mix(c, hex(0x8aa0c8), smooth(0.72f, 0.9f, fleck) * 0.5f);
        const float joint = jointDistance(x, y, 128, 128);
        c = mix(hex(0x05070c), c, smooth(1.0f, 3.0f, joint));
        c = mix(c, hex(0x7a8cb0), (1 - smooth(3.0f, 5.0f, joint)) * smooth(1.0f, 3.0f, joint) * 0.6f);
        return c;
    });
}

// Glowing guide lanes and dashes on black, for an additive overlay.
Image makeVopLanes()
{
    const int size = 256;
    return paintImage(size, size, [&](int x, int y) -> Rgba {
        // One lane edge at each side of the tile, dashes down the middle.
        const float edge = std::min(std::abs(x - 6), std::abs(x - 249)) * 1.0f;
        const float lane = std::exp(-edge * edge / 6.0f) + 0.35f * std::exp(-edge * edge / 60.0f);
        const bool dashRow = (y % 32) < 18;
        const float mid = std::abs(x - 128) * 1.0f;
        const float dash = dashRow ? std::exp(-mid * mid / 8.0f) + 0.3f * std::exp(-mid * mid / 80.0f) : 0.0f;
        Rgba c = mix(hex(0x000000), hex(0x20e0ff), std::min(1.0f, lane));
        c = mix(c, hex(0xff3ad0), std::min(1.0f, dash));
        return c;
    });
}

// Tall riveted panels in deep teal with amber service lamps, tileable.
Image makeVopWall()
{
    return paintScaled(DESIGN, DESIGN, SCALE, [&](float x, float y) -> Rgba {
        const float grime = fbm(x / 16.0f, y / 64.0f, 16, 5, 17);
        Rgba c = mix(hex(0x0e3a44), hex(0x2a7a80), grime);
        const float seam = jointDistance(x, y, 64, 128);
        c = mix(hex(0x02080c), c, smooth(0.0f, 2.5f, seam));
        const float rx = std::fmod(x, 64.0f), ry = std::fmod(y, 128.0f);
        const float rivet = 1 - smooth(1.5f, 2.8f, std::hypot(rx - 6.0f, std::fmod(ry, 32.0f) - 16.0f));
        c = mix(c, hex(0xa0d0d0), rivet * 0.7f);
        // A small amber lamp in the middle of every other panel.
        const float lamp = 1 - smooth(3.0f, 9.0f, std::hypot(rx - 32.0f, ry - 40.0f));
        if ((static_cast<int>(x / 64) + static_cast<int>(y / 128)) % 2 == 0)
            c = mix(c, hex(0xffb040), lamp);
        return c;
    });
}

// Pale coffered stone for the vault (the effect tints it warm).
Image makeVopStone()
{
    return paintScaled(DESIGN, DESIGN, SCALE, [&](float x, float y) -> Rgba {
        const float grain = fbm(x / 24.0f, y / 24.0f, 8, 6, 29);
        Rgba c = mix(hex(0xb8b0a0), hex(0xfff8ec), grain);
        // Coffers: a recessed square in each cell, darker towards its rim.
        const float rim = jointDistance(x, y, 128, 128);
        c = mix(hex(0x4a4036), c, smooth(2.0f, 10.0f, rim));
        const float inner = std::fmax(std::fabs(std::fmod(x, 128.0f) - 64), std::fabs(std::fmod(y, 128.0f) - 64));
        c = mix(c, mix(c, hex(0x6a5a48), 0.5f), smooth(40.0f, 44.0f, inner) * (1 - smooth(50.0f, 54.0f, inner)));
        return c;
    });
}

// Veined green-black marble, tileable.
Image makeVopColumn()
{
    const int size = 256;
    return paintImage(size, size, [&](int x, int y) -> Rgba {
        const float warp = fbm(x / 32.0f, y / 32.0f, 8, 4, 37);
        const float vein = std::abs(std::sin((x / 256.0f + y / 128.0f + warp * 1.5f) * 3.14159265f * 4));
        Rgba c = mix(hex(0x06140e), hex(0x1e5a40), warp);
        c = mix(c, hex(0xd0f0d8), (1 - smooth(0.0f, 0.08f, vein)) * 0.8f);
        return c;
    });
}

// Lacquered orange-red hull: six gores with fine seams, a graphite belt round the middle with
// a row of cyan running lights, as a drone's hull is painted.
Image makeVopHull()
{
    const int size = 256;
    return paintImage(size, size, [&](int x, int y) -> Rgba {
        const float wear = fbm(x / 32.0f, y / 32.0f, 8, 5, 43);
        Rgba c = mix(hex(0xc8300c), hex(0xff7a1c), 0.3f + 0.5f * wear);
        c = mix(c, hex(0xffc080), 0.35f * smooth(96.0f, 0.0f, static_cast<float>(y)));
        const float seam = std::fmin(static_cast<float>(std::abs(x % 128 - 64)), std::fabs(std::fabs(y - 128.0f) - 64));
        c = mix(hex(0x401008), c, smooth(0.5f, 1.5f, 64 - seam));
        const float belt = std::fabs(y - 128.0f);
        if (belt < 13) {
            c = mix(hex(0x1c1e24), hex(0x3a3e48), smooth(13.0f, 0.0f, belt));
            const float lamp = std::hypot(static_cast<float>(x % 32) - 16, y - 128.0f);
            c = mix(c, hex(0x60f0ff), smooth(4.0f, 2.0f, lamp));
        }
        return c;
    });
}

// A white-hot core fading to cyan and violet, for tubes and halos.
Image makeVopNeon()
{
    const int size = 128;
    return paintImage(size, size, [&](int x, int y) -> Rgba {
        const float r = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f) / (size / 2.0f);
        const float glow = std::pow(std::max(0.0f, 1 - r), 1.8f);
        Rgba c = mix(hex(0x5010a0), hex(0x20d0ff), smooth(0.1f, 0.6f, glow));
        c = mix(c, hex(0xffffff), smooth(0.55f, 0.95f, glow));
        return mix(hex(0x000000), c, smooth(0.0f, 0.35f, glow));
    });
}

} // namespace

const RecipeList RECIPES = {
    {"vop_floor", makeVopFloor, false},
    {"vop_lanes", makeVopLanes, false},
    {"vop_wall", makeVopWall, false},
    {"vop_stone", makeVopStone, false},
    {"vop_column", makeVopColumn, false},
    {"vop_hull", makeVopHull, false},
    {"vop_neon", makeVopNeon, false},
};
