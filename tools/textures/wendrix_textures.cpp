// Textures of the Wendrix scene: a riveted armour trench and the fighter that runs it. The three
// grey height maps share their panel layouts with the colour maps beside them, so the relief the
// normal and parallax mapping shows lines up with the painted seams and rivets. All tile.
// Each layout is one function of the pixel giving a height in [0, 1]; the grey recipe writes
// it as it is and the colour recipe paints from the same layout.
// Each recipe is listed by name in RECIPES at the end; texgen_wendrix makes them.
#include "recipes.h"

#include <cmath>

namespace {

constexpr int SIZE = 256;

uint32_t mixBits(uint32_t h)
{
    h = (h ^ (h >> 15)) * 2246822519u;
    h = (h ^ (h >> 13)) * 3266489917u;
    return h ^ (h >> 16);
}

// A number in [0, 1) for a cell of a layout.
float cellRandom(int i, int j, uint32_t seed)
{
    return (mixBits(static_cast<uint32_t>(i) * 73856093u ^ static_cast<uint32_t>(j) * 19349663u ^ seed) & 0xffff) / 65536.0f;
}

// Where a design-space point lies in a brick layout of panels `w` x `h`, every other row
// shifted by half a panel; the layout repeats every SIZE units.
struct Panel {
    int i, j;      // which panel
    float edge;    // distance to the nearest panel edge, design units
    float px, py;  // position inside the panel
};

Panel panelAt(float x, float y, float w, float h)
{
    const int j = static_cast<int>(std::floor(y / h));
    const float xs = std::fmod(x + (j % 2) * w / 2, static_cast<float>(SIZE));
    const int i = static_cast<int>(std::floor(xs / w));
    const float px = xs - i * w, py = y - j * h;
    return {i, j, std::fmin(std::fmin(px, w - px), std::fmin(py, h - py)), px, py};
}

// A dome of `radius` pixels: 1 at the centre, 0 at the rim.
float dome(float dx, float dy, float radius)
{
    const float d = std::hypot(dx, dy) / radius;
    return d >= 1 ? 0 : std::sqrt(1 - d * d);
}

// Rivets along the top and bottom of a panel, every 32 units, 7 units in from the edge.
float rivets(const Panel& p, float w, float h)
{
    const float cx = std::fmod(p.px + 16, 32.0f) - 16;
    const float top = dome(cx, p.py - 7.5f, 3.2f), bottom = dome(cx, p.py - (h - 7.5f), 3.2f);
    return (p.px > 10 && p.px < w - 10) ? std::max(top, bottom) : 0.0f;
}

// Wall: 128 x 64 panels with sharp bevelled seams, some panels with five vent grooves; (x, y)
// in design units.
float wallHeight(float x, float y, float* rivet = nullptr, bool* vented = nullptr)
{
    const Panel p = panelAt(x, y, 128, 64);
    const float base = 0.6f + 0.2f * cellRandom(p.i, p.j, 7);
    float h = 0.1f + (base - 0.1f) * smooth(0.5f, 2.5f, p.edge);
    const bool vents = cellRandom(p.i, p.j, 99) < 0.3f;
    if (vents && p.px > 24 && p.px < 104 && p.py > 16 && p.py < 48 && std::fmod(p.py - 16, 7.0f) < 3)
        h -= 0.35f;
    const float r = rivets(p, 128, 64);
    h += 0.25f * r;
    if (rivet)
        *rivet = r;
    if (vented)
        *vented = vents;
    return std::fmin(1.0f, std::fmax(0.0f, h));
}

// The maps are painted at twice the 256-unit design space their layouts are drawn in (the
// walls and floor fill the chase view, the fighter fills the frame at the end), sampled at
// pixel centres.
constexpr int FINE_SCALE = 2;

// Floor: 128-unit plates bevelled over 6 units, a raised diamond tread on every plate; (x, y) in
// design units.
float floorHeight(float x, float y, float* tread = nullptr)
{
    const Panel p = panelAt(x, y, 128, 128);
    const float bevel = smooth(0.5f, 6.5f, p.edge);
    const float k = 2 * 3.14159265f / 16;
    const float d = std::fabs(std::sin((x + y) * k)) * std::fabs(std::sin((x - y) * k));
    const float t = smooth(0.55f, 0.8f, d) * smooth(10.0f, 14.0f, p.edge);
    if (tread)
        *tread = t;
    return 0.15f + 0.6f * bevel + 0.08f * t;
}


// Hull: panel lines on an irregular grid (grooves a pixel and a half wide, fully deep), a
// round hatch, rivets; (x, y) in design units. The grooves are as narrow in pixels as at the
// design's resolution, so the normal map keeps its relief.
float hullHeight(float x, float y, float* line = nullptr)
{
    const float cols[] = {0, 40, 88, 120, 176, 216, 256}, rows[] = {0, 56, 100, 150, 200, 256};
    float g = 1;
    for (float c : cols)
        g = std::fmin(g, std::fabs(x - c));
    for (float r : rows)
        g = std::fmin(g, std::fabs(y - r));
    const float hatch = std::fabs(std::hypot(x - 148.0f, y - 175.0f) - 14);
    const float groove = std::fmin(1.0f, std::fmin(g, hatch) * FINE_SCALE / 1.5f);
    if (line)
        *line = 1 - groove;
    const float rivet = dome(std::fmod(x + 6, 12.0f) - 6, std::fmod(y, 56.0f) - 6, 2.0f);
    return std::fmin(1.0f, 0.25f + 0.65f * groove + 0.3f * rivet);
}

// A grey height map of `height` at the fine resolution.
Image greyOf(float (*height)(float, float))
{
    return paintScaled(SIZE, SIZE, FINE_SCALE, [&](float x, float y) -> Rgba {
        const float h = height(x, y);
        return {h, h, h, 1};
    });
}

// Heights: the wall's panels, seams, rivets and vent grooves; the floor's bevelled plates with a
// tread pattern; the hull's panel lines, hatches and rivets.
Image makeKouruWallHeight() { return greyOf([](float x, float y) { return wallHeight(x, y); }); }
Image makeKouruFloorHeight() { return greyOf([](float x, float y) { return floorHeight(x, y); }); }
Image makeEnemyHeight() { return greyOf([](float x, float y) { return hullHeight(x, y); }); }

// Blue-grey armour panels, grime, the odd warning-striped panel.
Image makeWendrixWall()
{
    return paintScaled(SIZE, SIZE, FINE_SCALE, [&](float x, float y) -> Rgba {
        float rivet = 0;
        bool vented = false;
        const float h = wallHeight(x, y, &rivet, &vented);
        const Panel p = panelAt(x, y, 128, 64);
        const float tone = cellRandom(p.i, p.j, 31);
        Rgba c = mix(hex(0x4a5a6e), hex(0x8a9aae), tone);
        if (cellRandom(p.i, p.j, 57) < 0.12f) { // hazard panel: amber and black stripes
            const float stripe = std::fmod(x + y, 24.0f);
            c = mix(hex(0x1c1a18), hex(0xd08a1a), smooth(0.0f, 0.75f, std::fmin(stripe, 12 - stripe)));
        }
        const float grime = fbm(x / 32.0f, y / 32.0f, 8, 5, 5);
        c = mix(c, hex(0x2a2620), 0.5f * smooth(0.45f, 0.8f, grime));
        c = mix(hex(0x101418), c, smooth(0.12f, 0.5f, h));
        c = mix(c, hex(0xd8e0e8), rivet * 0.6f);
        if (vented && h < 0.5f && p.edge > 5)
            c = mix(c, hex(0xff5a10), 0.35f);
        return c;
    });
}

// Dark steel plates with amber guide lights at the seams.
Image makeWendrixFloor()
{
    return paintScaled(SIZE, SIZE, FINE_SCALE, [&](float u, float v) -> Rgba {
        float tread = 0;
        const float h = floorHeight(u, v, &tread);
        const float grain = fbm(u / 16.0f, v / 16.0f, 16, 4, 77);
        Rgba c = mix(hex(0x2c3038), hex(0x5a606a), 0.3f + 0.5f * grain + 0.3f * tread);
        c = mix(hex(0x0a0c10), c, smooth(0.15f, 0.6f, h));
        const Panel p = panelAt(u, v, 128, 128);
        const bool dash = static_cast<int>(p.px / 8) % 4 == 0 || static_cast<int>(p.py / 8) % 4 == 0;
        return mix(c, hex(0xffb030), dash ? smooth(2.25f, 1.25f, p.edge) : 0.0f);
    });
}

// Pale grey hull plating, bright against the dark trench: panels of slightly different tones, a crimson band with bone pinstripes
// between the panel lines at 88 and 120 (along the fuselage and across each wing), an amber
// ring round the hatch, grime in the seams.
Image makeWendrixHull()
{
    return paintScaled(SIZE, SIZE, FINE_SCALE, [&](float x, float y) -> Rgba {
        float line = 0;
        hullHeight(x, y, &line);
        const int column = x < 40 ? 0 : x < 88 ? 1 : x < 120 ? 2 : x < 176 ? 3 : x < 216 ? 4 : 5;
        const int row = y < 56 ? 0 : y < 100 ? 1 : y < 150 ? 2 : y < 200 ? 3 : 4;
        Rgba c = mix(hex(0x9aa4b0), hex(0xd4dae0), 0.35f + 0.4f * cellRandom(column, row, 3));
        c = mix(c, hex(0x3c4450), 0.35f * fbm(x / 32.0f, y / 32.0f, 8, 5, 13));
        if (column == 2) {
            const float fromEdge = std::fmin(x - 88, 120 - x);
            const Rgba paint = mix(hex(0xb01828), hex(0x700c18), 0.5f * fbm(x / 16.0f, y / 16.0f, 16, 4, 17));
            c = mix(hex(0xe8dcc0), paint, smooth(3.5f, 4.5f, fromEdge));
        }
        const float ring = std::fabs(std::hypot(x - 148.0f, y - 175.0f) - 9);
        c = mix(c, hex(0xf0a020), smooth(3.0f, 1.5f, ring));
        return mix(c, hex(0x08090c), line * 0.85f);
    });
}

// A dusk sky over a dead world: red horizon, violet zenith, stars; 2048 pixels round, from the
// zenith (top row) to the horizon (bottom row): the dome is a hemisphere.
Image makeWendrixSky()
{
    const int width = 2048, height = 512;
    return paintImage(width, height, [&](int x, int y) -> Rgba {
        const float v = y / static_cast<float>(height); // 0 at the zenith, 1 at the horizon
        Rgba c = mix(hex(0x120828), hex(0x5a1848), smooth(0.2f, 0.75f, v));
        c = mix(c, hex(0xff7a30), smooth(0.7f, 1.0f, v));
        const float cloud = fbm(x / 256.0f, y / 48.0f, 8, 7, 91);
        c = mix(c, hex(0x2a0a20), smooth(0.55f, 0.8f, cloud) * smooth(0.3f, 0.8f, v) * 0.8f);
        return mix(c, hex(0xffffff), skyStars(x, y, width, 0.05f, 211) * smooth(0.6f, 0.0f, v));
    });
}

} // namespace

const RecipeList RECIPES = {
    {"kouru0w_height", makeKouruWallHeight, true},
    {"kouru0f_height", makeKouruFloorHeight, true},
    {"enemy_height", makeEnemyHeight, true},
    {"wendrix_wall", makeWendrixWall, false},
    {"wendrix_floor", makeWendrixFloor, false},
    {"wendrix_hull", makeWendrixHull, false},
    {"wendrix_sky", makeWendrixSky, false},
};
