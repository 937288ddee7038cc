// The Zarnel scene's mesh recipes. Each piece is a Surface whose front is chosen from a sample
// direction, as in the other scene files.
#include "scene_meshes_zarnel.h"

#include <cmath>

using namespace irr;
using core::vector3df;

namespace {

constexpr float PI = RECIPE_PI;


// A closed body of revolution about Z through (radius, z) profile points.
void addTurned(MeshPart& part, const std::vector<core::vector2df>& profile, int sides, float scale)
{
    Surface s;
    s.cols = sides;
    // One row per profile segment puts a ring of vertices on each profile point. The profile needs
    // at least two points, as the lookup below subtracts 2 from its size.
    s.rows = static_cast<int>(profile.size() - 1);
    s.uScale = 2;
    s.position = [=](float u, float v) {
        const float k = v * (profile.size() - 1);
        // The cap matters at v = 1, where k is the last index and no next point exists. With four
        // points, v = 0.5 gives k = 1.5, halfway between points 1 and 2; v = 1 gives i = 2 and a
        // blend of 1, the last point.
        const size_t i = std::min(static_cast<size_t>(k), profile.size() - 2);
        const core::vector2df p = profile[i] + (profile[i + 1] - profile[i]) * (k - i);
        return vector3df(p.X * std::cos(u * 2 * PI), p.X * std::sin(u * 2 * PI), p.Y) * scale;
    };
    // The sample is on the +Y side, halfway along the profile, so that middle must lie on the
    // outer side and not on an end cap.
    faceOutward(s, 0.25f, 0.5f, vector3df(0, 1, 0));
    addSurface(part, s);
}

// An axis-aligned slab from `lo` to `hi`, each face a surface of its own.
void addSlab(MeshPart& part, const vector3df& lo, const vector3df& hi, float tiles)
{
    // lo must not exceed hi on any axis: a negative half size would put each face of that axis on
    // the side opposite to its n.
    const vector3df c = (lo + hi) / 2, h = (hi - lo) / 2;
    const vector3df axes[3] = {vector3df(1, 0, 0), vector3df(0, 1, 0), vector3df(0, 0, 1)};
    for (int a = 0; a < 3; ++a) {
        for (float sign = -1; sign <= 1; sign += 2) {
            const vector3df n = axes[a] * sign, e1 = axes[(a + 1) % 3], e2 = axes[(a + 2) % 3];
            Surface s;
            s.cols = s.rows = 1;
            s.uScale = s.vScale = tiles;
            s.position = [=](float u, float v) {
                const vector3df p = n + e1 * (u * 2 - 1) + e2 * (v * 2 - 1);
                return c + vector3df(p.X * h.X, p.Y * h.Y, p.Z * h.Z);
            };
            // e1 and e2 are the same for both signs, so without this one face of each pair would
            // point inwards.
            faceOutward(s, 0.5f, 0.5f, n);
            addSurface(part, s);
        }
    }
}

} // namespace

bool zarnelSatellite(RecipeArgs& r, MeshParts& parts)
{
    const float k = r.f("size", 1);
    MeshPart& body = parts.emplace_back();
    addTurned(body, {{0, 0.55f}, {0.4f, 0.55f}, {0.4f, -0.55f}, {0, -0.55f}}, 8, k);
    addTurned(body, {{0, 0.58f}, {0.12f, 0.6f}, {0.5f, 0.8f}, {0.52f, 0.78f}, {0.1f, 0.62f}, {0, 0.6f}}, 24, k);
    addTurned(body, {{0, 1.05f}, {0.03f, 1.0f}, {0.03f, 0.6f}, {0, 0.6f}}, 6, k); // the feed horn
    addSlab(body, vector3df(-2.3f, -0.03f, -0.03f) * k, vector3df(2.3f, 0.03f, 0.03f) * k, 1);
    MeshPart& wings = parts.emplace_back();
    for (float side = -1; side <= 1; side += 2) {
        const float x0 = side * 0.55f * k, x1 = side * 2.3f * k;
        // Sorted because side -1 gives x0 = -0.55 and x1 = -2.3 at size 1.
        addSlab(wings, vector3df(std::fmin(x0, x1), -0.38f * k, -0.02f * k), vector3df(std::fmax(x0, x1), 0.38f * k, 0.02f * k), 1);
    }
    return true;
}

namespace {

// One petal along `dir` (in XY), cupped back toward -Z; texture v runs from root to tip.
void addPetal(MeshPart& part, float angle, float length, float width, float cup, float lift)
{
    const vector3df dir(std::cos(angle), std::sin(angle), 0), across(-dir.Y, dir.X, 0);
    Surface s;
    s.cols = 6;
    s.rows = 10;
    s.position = [=](float u, float v) {
        // Half the petal's width at v: about 0.45 of `width` at the root, all of it near v = 0.41,
        // zero at the tip.
        const float w = width * std::sin(PI * (0.15f + 0.85f * v)) * (u * 2 - 1);
        const float back = -lift * v * v - cup * (u * 2 - 1) * (u * 2 - 1) * v;
        return dir * (0.08f + length * v) + across * w + vector3df(0, 0, back);
    };
    faceOutward(s, 0.5f, 0.5f, vector3df(0, 0, 1));
    addSurface(part, s);
}

} // namespace

bool zarnelFlower(RecipeArgs& r, MeshParts& parts)
{
    const float k = r.f("size", 1);
    const int petals = r.i("petals", 7);
    if (petals < 3)
        return false;
    MeshPart& petalPart = parts.emplace_back();
    for (int i = 0; i < petals; ++i) {
        const float a = 2 * PI * i / petals;
        addPetal(petalPart, a, 1.0f * k, 0.32f * k, 0.1f * k, 0.35f * k);
        // The shorter whorl is turned half a step to fill the gaps: with 7 petals the step is
        // about 51.4 degrees and the shift 25.7.
        addPetal(petalPart, a + PI / petals, 0.7f * k, 0.26f * k, 0.08f * k, 0.05f * k);
    }
    MeshPart& heart = parts.emplace_back();
    addTurned(heart, {{0, 0.0f}, {0.12f, -0.02f}, {0.18f, -0.08f}, {0.17f, -0.16f}, {0, -0.2f}}, 16, k);
    return true;
}

bool zarnelRing(RecipeArgs& r, MeshParts& parts)
{
    const float inner = r.f("inner", 1), outer = r.f("outer", 2);
    Surface s;
    s.cols = 1;
    s.rows = r.i("segments", 64);
    s.position = [=](float u, float v) {
        const float radius = inner + (outer - inner) * u;
        return vector3df(radius * std::cos(v * 2 * PI), 0, radius * std::sin(v * 2 * PI));
    };
    // Only the sign of the normal is chosen here: the ring's front is its +Y side.
    faceOutward(s, 0.5f, 0.5f, vector3df(0, 1, 0));
    addSurface(parts.emplace_back(), s);
    return true;
}
