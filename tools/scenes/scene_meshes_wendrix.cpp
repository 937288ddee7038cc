// The Wendrix scene's mesh recipes. Every piece is a Surface whose outside is found from a
// sample direction, so no winding is worked out by hand; the fighter's pieces are closed (their
// ends collapse to points or lines) because its stencil shadow is built from its silhouette.
#include "scene_meshes_wendrix.h"

#include <cmath>

using namespace irr;
using core::vector3df;

namespace {

constexpr float PI = RECIPE_PI;


struct TrenchShape {
    float start, length, width, depth, flare, rim, bend, waves, tile;
    int segments;
    float centre(float z) const { return bend * std::sin(2 * PI * waves * (z - start) / length); }
};

// One strip along the whole trench between two cross-section points (x from the centre line, y).
void addStrip(MeshPart& part, const TrenchShape& t, core::vector2df a, core::vector2df b, const vector3df& outward)
{
    Surface s;
    s.cols = t.segments;
    s.rows = 1;
    s.uScale = t.length / t.tile;
    s.vScale = std::fmax(0.25f, (b - a).getLength() / t.tile);
    s.position = [t, a, b](float u, float v) {
        const float z = t.start + u * t.length;
        const core::vector2df p = a + (b - a) * v;
        return vector3df(t.centre(z) + p.X, p.Y, z);
    };
    faceOutward(s, 0.5f, 0.5f, outward);
    addSurface(part, s);
}

void addBulkhead(MeshPart& part, const TrenchShape& t)
{
    const float z = t.start + t.length, half = t.width / 2 + t.flare, x0 = t.centre(z);
    Surface s;
    s.uScale = 2 * half / t.tile;
    s.vScale = t.depth / t.tile;
    s.position = [=](float u, float v) { return vector3df(x0 + (u * 2 - 1) * half, v * t.depth, z); };
    faceOutward(s, 0.5f, 0.5f, vector3df(0, 0, -1));
    addSurface(part, s);
}

} // namespace

bool wendrixTrench(RecipeArgs& r, MeshParts& parts)
{
    TrenchShape t{r.f("start", 0), r.f("length", 200), r.f("width", 16), r.f("depth", 12), r.f("flare", 3),
        r.f("rim", 30), r.f("bend", 0), r.f("waves", 1), r.f("tile", 8), r.i("segments", 100)};
    if (t.length <= 0 || t.tile <= 0 || t.segments < 1)
        return false;
    MeshPart& walls = parts.emplace_back();
    const float w = t.width / 2, d = t.depth;
    // Each side: a sloped lower wall, a ledge a third of the way up, the upper wall, the rim.
    for (float side = -1; side <= 1; side += 2) {
        const vector3df in(-side, 0, 0);
        const core::vector2df p0(side * w, 0), p1(side * (w + 0.3f * t.flare), 0.35f * d);
        const core::vector2df p2(side * (w + 0.3f * t.flare + 1.2f), 0.35f * d), p3(side * (w + t.flare), d);
        addStrip(walls, t, p0, p1, in);
        addStrip(walls, t, p1, p2, vector3df(0, 1, 0));
        addStrip(walls, t, p2, p3, in);
        addStrip(walls, t, p3, core::vector2df(side * (w + t.flare + t.rim), d), vector3df(0, 1, 0));
    }
    addBulkhead(walls, t);
    addStrip(parts.emplace_back(), t, core::vector2df(-w, 0), core::vector2df(w, 0), vector3df(0, 1, 0));
    return true;
}

namespace {

// A body of revolution about Z, squashed in Y: profile of (radius, z) pairs from nose to tail.
void addPod(MeshPart& part, const std::vector<core::vector2df>& profile, vector3df at, float squash, float uScale, float vScale)
{
    Surface s;
    s.cols = 20;
    s.rows = static_cast<int>(profile.size() - 1) * 3;
    s.uScale = uScale;
    s.vScale = vScale;
    s.position = [=](float u, float v) {
        const float k = v * (profile.size() - 1);
        const size_t i = std::min(static_cast<size_t>(k), profile.size() - 2);
        const core::vector2df p = profile[i] + (profile[i + 1] - profile[i]) * (k - i);
        return at + vector3df(p.X * std::cos(u * 2 * PI), squash * p.X * std::sin(u * 2 * PI), p.Y);
    };
    faceOutward(s, 0.25f, 0.5f, vector3df(0, 1, 0));
    addSurface(part, s);
}

} // namespace

bool wendrixFighter(RecipeArgs& r, MeshParts& parts)
{
    const float k = r.f("size", 1), us = r.f("uscale", 2), vs = r.f("vscale", 2);
    auto scaled = [k](std::vector<core::vector2df> p) {
        for (core::vector2df& q : p)
            q *= k;
        return p;
    };
    MeshPart& hull = parts.emplace_back();
    addPod(hull, scaled({{0, 3.2f}, {0.3f, 2.6f}, {0.55f, 1.5f}, {0.7f, 0.2f}, {0.65f, -1.5f}, {0.45f, -2.3f}, {0, -2.4f}}),
        vector3df(), 0.7f, us, vs);
    addPod(hull, scaled({{0, 1.6f}, {0.22f, 1.2f}, {0.28f, 0.5f}, {0.2f, 0.0f}, {0, -0.1f}}), vector3df(0, 0.38f * k, 0), 0.8f, 1, 1);
    for (float side = -1; side <= 1; side += 2) {
        addBlade(hull, vector3df(side * 0.4f, 0, 0.9f) * k, vector3df(side * 3.3f, 0.35f, -1.3f) * k,
            core::vector2df(2.6f, 0.8f) * k, 0.16f * k, vector3df(0, 1, 0), us, vs);
        addPod(hull, scaled({{0, 1.2f}, {0.22f, 1.0f}, {0.32f, 0.4f}, {0.3f, -1.1f}, {0.22f, -1.25f}, {0, -1.2f}}),
            vector3df(side * 1.3f, 0.1f, -0.9f) * k, 1, us, vs);
    }
    addBlade(hull, vector3df(0, 0.3f, -0.6f) * k, vector3df(0, 1.7f, -1.9f) * k, core::vector2df(1.7f, 0.6f) * k,
        0.1f * k, vector3df(1, 0, 0), us, vs);
    dropDegenerateTriangles(hull);
    return true;
}
