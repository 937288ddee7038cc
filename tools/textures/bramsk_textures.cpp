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

// Coverage of a shape whose signed distance (negative inside) is `d`, for a pixel `px` wide:
// edges are anti-aliased at any resolution the board is painted at.
float cover(float d, float px)
{
    return std::clamp(0.5f - d / px, 0.0f, 1.0f);
}

// Signed distance to the convex polygon `p` (n corners, either winding): exact inside, the
// largest edge distance outside, which is all an edge's anti-aliasing needs.
float polygonDistance(const float (*p)[2], int n, float x, float y)
{
    float area = 0;
    for (int i = 0; i < n; ++i)
        area += p[i][0] * p[(i + 1) % n][1] - p[(i + 1) % n][0] * p[i][1];
    float d = -1e9f;
    for (int i = 0; i < n; ++i) {
        const float ex = p[(i + 1) % n][0] - p[i][0], ey = p[(i + 1) % n][1] - p[i][1];
        const float len = std::hypot(ex, ey);
        const float side = ((x - p[i][0]) * ey - (y - p[i][1]) * ex) / len;
        d = std::fmax(d, area > 0 ? side : -side);
    }
    return d;
}

// One point of the compass rose at angle `at` (radians): a kite from the centre to the tip,
// split along its axis into a lit and a shaded half. Paints over `c`.
void paintPoint(Rgba& c, float x, float y, float px, float at, float tip, float base, float spread,
                const Rgba& lit, const Rgba& shade)
{
    const float ax = std::cos(at), ay = std::sin(at);
    const float b1x = std::cos(at - spread) * base, b1y = std::sin(at - spread) * base;
    const float b2x = std::cos(at + spread) * base, b2y = std::sin(at + spread) * base;
    const float kite[4][2] = {{0, 0}, {b1x, b1y}, {ax * tip, ay * tip}, {b2x, b2y}};
    const float d = polygonDistance(kite, 4, x, y);
    const float outline = 0.0025f;
    c = mix(c, hex(0x1a1a3a), cover(d, px));
    const bool litSide = x * ay - y * ax > 0;
    c = mix(c, litSide ? lit : shade, cover(d + outline, px));
}

// The board at board coordinates (x, y) in [-1, 1] for a pixel `px` wide: cream card, three
// rings of coloured squares, a compass rose in the middle, a dark rim.
Rgba boardColour(float x, float y, float px)
{
    static const Rgba squares[4] = {hex(0xd8282e), hex(0xf2c21e), hex(0x2a9a48), hex(0x2a5ad0)};
    const float r = std::hypot(x, y), a = std::atan2(y, x) / (2 * PI) + 0.5f;
    // Card with a printed grain: the same noise whatever the resolution.
    const float u = (x + 1) / 2, v = (y + 1) / 2;
    Rgba c = mix(hex(0xf0e2b8), hex(0xd8c490), fbm(u * 16, v * 16, 16, 7, 5));
    // Three rings of squares, each ring offset so the colours spiral.
    for (int ring = 0; ring < 3; ++ring) {
        const float r0 = 0.42f + ring * 0.17f, r1 = r0 + 0.15f;
        const int count = 16 + ring * 8;
        const float cellA = a * count + ring * 0.5f;
        const float inCell = std::fmin(cellA - std::floor(cellA), std::ceil(cellA) - cellA) * r * 2 * PI / count;
        const int index = (static_cast<int>(std::floor(cellA)) + ring) % 4;
        const float band = std::fmax(r0 - 0.006f - r, r - r1 - 0.006f);
        const float square = std::fmax(std::fmax(r0 - r, r - r1), 0.008f - inCell);
        c = mix(c, hex(0x1a1a3a), cover(band, px));
        c = mix(c, mix(squares[index], hex(0xffffff), 0.15f * smooth(r1, r0, r)), cover(square, px));
    }
    // The compass: a ring of degree ticks, four long points and four short ones between them,
    // and a medallion at the hub.
    const float tick = std::fabs(a * 72 - std::round(a * 72)) * r * 2 * PI / 72;
    const float tickLength = std::round(a * 72) == std::round(a * 8) * 9 ? 0.03f : 0.014f;
    c = mix(c, hex(0x1a1a3a), cover(std::fabs(r - 0.372f) - 0.0015f, px));
    c = mix(c, hex(0x1a1a3a), cover(std::fmax(tick - 0.0012f, std::fmax(0.372f - r, r - 0.372f - tickLength)), px));
    for (int i = 0; i < 4; ++i) {
        const float at = i * PI / 2 + PI / 4;
        paintPoint(c, x, y, px, at, 0.23f, 0.055f, PI / 4, hex(0xe8412a), hex(0x9a1422));
    }
    for (int i = 0; i < 4; ++i) {
        const float at = i * PI / 2;
        paintPoint(c, x, y, px, at, 0.34f, 0.075f, PI / 4, hex(0xffd21e), hex(0xe87818));
    }
    c = mix(c, hex(0x1a1a3a), cover(r - 0.05f, px));
    c = mix(c, hex(0xf6ecd0), cover(r - 0.046f, px));
    c = mix(c, hex(0xc8102e), cover(std::fabs(r - 0.03f) - 0.006f, px));
    c = mix(c, hex(0x1a1a3a), cover(r - 0.008f, px));
    // A dark rim.
    return mix(c, hex(0x1a1a3a), cover(0.95f - r, px));
}

// How much of the board the close-up of its centre covers, |x| and |y| up to this.
constexpr float STAR_EXTENT = 0.36f;
constexpr int BOARD_SIZE = 2048;

// The whole board, 2048 pixels across: sharp from the camera's circling height.
Image makeBramskBoard()
{
    const float px = 2.0f / BOARD_SIZE;
    return paintImage(BOARD_SIZE, BOARD_SIZE, [px](int x, int y) {
        return boardColour((x + 0.5f) * px - 1, (y + 0.5f) * px - 1, px);
    });
}

// The board's centre, the compass rose, at 2048 pixels over a 0.36-wide square: the camera
// starts 1.5 units above it. It lies on the board and matches it at its edges.
Image makeBramskStar()
{
    const float px = 2.0f * STAR_EXTENT / BOARD_SIZE;
    return paintImage(BOARD_SIZE, BOARD_SIZE, [px](int x, int y) {
        return boardColour((x + 0.5f) * px - STAR_EXTENT, (y + 0.5f) * px - STAR_EXTENT, px);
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
    {"bramsk_star", makeBramskStar, false},
    {"bramsk_felt", makeBramskFelt, false},
    {"bramsk_dice", makeBramskDice, false},
    {"bramsk_skin", makeBramskSkin, false},
    {"bramsk_bubble", makeBramskBubble, false},
    {"bramsk_rods", makeBramskRods, false},
};
