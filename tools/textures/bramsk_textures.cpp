// Textures of the Bramsk scene: a board game on a baize table, ivory dice, a soap bubble,
// a finger, and the mikado rods.
// Each recipe is listed by name in RECIPES at the end; texgen_bramsk makes them.
#include "recipes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float PI = 3.14159265f;

// Pip positions of a die face on a 3 x 3 grid, as (column, row) in -1..1.
bool hasPip(int face, int col, int row)
{
    switch (face) {
    case 1: return col == 0 && row == 0;
    case 2: return col == row && col != 0;
    case 3: return col == row;
    case 4: return col != 0 && row != 0;
    case 5: return (col != 0 && row != 0) || (col == 0 && row == 0);
    default: return col != 0;
    }
}

Rgba rainbow(float h)
{
    return {0.5f + 0.5f * std::cos(2 * PI * h), 0.5f + 0.5f * std::cos(2 * PI * (h - 0.33f)),
        0.5f + 0.5f * std::cos(2 * PI * (h - 0.67f)), 1};
}

// A round race track of coloured squares on cream, a star at the centre.
Image makeBramskBoard()
{
    const int size = 512;
    const Rgba squares[4] = {hex(0xd8282e), hex(0xf2c21e), hex(0x2a9a48), hex(0x2a5ad0)};
    return paintImage(size, size, [&](int x, int y) -> Rgba {
        const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
        const float r = std::hypot(dx, dy), a = std::atan2(dy, dx) / (2 * PI) + 0.5f;
        Rgba c = mix(hex(0xf0e2b8), hex(0xd8c490), fbm(x / 32.0f, y / 32.0f, 16, 4, 5));
        // Three rings of squares, each ring offset so the colours spiral.
        for (int ring = 0; ring < 3; ++ring) {
            const float r0 = 0.42f + ring * 0.17f, r1 = r0 + 0.15f;
            const int count = 16 + ring * 8;
            const float cellA = a * count + ring * 0.5f;
            const float inCell = std::fmin(cellA - std::floor(cellA), std::ceil(cellA) - cellA) * r * 2 * PI / count;
            if (r > r0 && r < r1 && inCell > 0.008f) {
                const int index = (static_cast<int>(std::floor(cellA)) + ring) % 4;
                c = mix(squares[index], hex(0xffffff), 0.15f * smooth(r1, r0, r));
            } else if (r > r0 - 0.006f && r < r1 + 0.006f) {
                c = hex(0x1a1a3a);
            }
        }
        // A compass star in the middle and a dark rim.
        const float star = 0.34f * (0.55f + 0.45f * std::pow(std::fabs(std::cos(a * 4 * PI)), 6.0f));
        if (r < star)
            c = mix(hex(0xc8102e), hex(0xffd21e), smooth(star, 0.0f, r));
        if (r > 0.95f)
            c = hex(0x1a1a3a);
        return c;
    });
}

// Green baize with fine fibres, tileable.
Image makeBramskFelt()
{
    const int size = 256;
    return paintImage(size, size, [&](int x, int y) -> Rgba {
        const float cloud = fbm(x / 64.0f, y / 64.0f, 4, 4, 21);
        const float fibre = fbm(x / 2.0f, y / 2.0f, 128, 2, 22);
        return mix(hex(0x0a3a1e), hex(0x1e6a3a), 0.3f * cloud + 0.5f * fibre);
    });
}

// 3 x 2 cells, the faces one to six: ivory, black and red pips. The sides are powers of two
// (cells a third of the width each): a texture of another size costs the software rasteriser
// a shader compile of its own at start-up, tens of milliseconds.
Image makeBramskDice()
{
    const int width = 512, height = 256;
    return paintImage(width, height, [&](int x, int y) -> Rgba {
        const float across = (x + 0.5f) * 3 / width, down = (y + 0.5f) * 2 / height;
        const int column = std::min(2, static_cast<int>(across)), line = std::min(1, static_cast<int>(down));
        const int face = 1 + column + 3 * line;
        const float u = (across - column) * 2 - 1, v = (down - line) * 2 - 1;
        Rgba c = mix(hex(0xfff8e8), hex(0xd8ccb0), 0.5f * std::fmax(std::fabs(u), std::fabs(v)));
        const int col = u < -0.33f ? -1 : (u > 0.33f ? 1 : 0), row = v < -0.33f ? -1 : (v > 0.33f ? 1 : 0);
        const float radius = face == 1 ? 0.3f : 0.17f;
        const float d = std::hypot(u - col * 0.55f, v - row * 0.55f);
        if (hasPip(face, col, row) && d < radius) {
            const Rgba ink = face == 1 || face == 4 ? hex(0xc8102e) : hex(0x14141e);
            c = mix(ink, c, smooth(radius - 0.04f, radius, d));
        }
        return c;
    });
}

// Skin with knuckle creases across, the nail pink at the top row.
Image makeBramskSkin()
{
    const int width = 128, height = 256;
    return paintImage(width, height, [&](int x, int y) -> Rgba {
        const float v = y / float(height - 1);
        Rgba c = mix(hex(0xd89a78), hex(0xf0c0a0), fbm(x / 16.0f, y / 16.0f, 8, 4, 31));
        // Creases across the finger at the two joints.
        for (float joint : {0.27f, 0.545f}) {
            const float d = std::fabs(v - joint - 0.01f * std::sin(x * 0.2f));
            c = mix(c, hex(0x9a5a44), 0.6f * smooth(0.012f, 0.0f, d) * (0.5f + 0.5f * std::cos(x * 2 * PI / width)));
        }
        return c;
    });
}

// Swirling rainbow film on black, for an additive sphere.
Image makeBramskBubble()
{
    const int size = 256;
    return paintImage(size, size, [&](int x, int y) -> Rgba {
        const float swirl = fbm(x / 32.0f, y / 32.0f, 8, 4, 41);
        const float film = 0.5f + 0.5f * smooth(0.35f, 0.75f, fbm(x / 64.0f + 9, y / 64.0f, 4, 3, 42));
        const Rgba c = rainbow(swirl * 2.5f);
        return {c.r * film, c.g * film, c.b * film, 1};
    });
}

// Painted stripes around a pale stick.
Image makeBramskRods()
{
    const int width = 64, height = 256;
    const Rgba bands[3] = {hex(0xd8282e), hex(0x2a5ad0), hex(0xf2c21e)};
    return paintImage(width, height, [&](int x, int y) -> Rgba {
        Rgba c = mix(hex(0xe8d8b0), hex(0xc8b088), fbm(x / 8.0f, y / 2.0f, 8, 2, 51));
        const int band = y / 16;
        if (band % 3 == 1 && (y / 48) % 2 == 0)
            c = bands[(y / 48) % 3];
        return c;
    });
}

} // namespace

const RecipeList RECIPES = {
    {"bramsk_board", makeBramskBoard, false},
    {"bramsk_felt", makeBramskFelt, false},
    {"bramsk_dice", makeBramskDice, false},
    {"bramsk_skin", makeBramskSkin, false},
    {"bramsk_bubble", makeBramskBubble, false},
    {"bramsk_rods", makeBramskRods, false},
};
