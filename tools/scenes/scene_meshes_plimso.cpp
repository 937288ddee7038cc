// The brain recipe: a subdivided icosahedron (welded, so every vertex is shared by all its
// triangles) pushed out to a brain's shape, with ridged 3D value noise for the folds.
#include "scene_meshes_plimso.h"

#include <cmath>
#include <cstdint>
#include <map>

using namespace irr;
using core::vector3df;

namespace {

float hash3(int x, int y, int z, uint32_t seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                 static_cast<uint32_t>(z) * 83492791u ^ seed * 2654435761u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

float noise3(vector3df p, uint32_t seed)
{
    const int x = static_cast<int>(std::floor(p.X)), y = static_cast<int>(std::floor(p.Y)), z = static_cast<int>(std::floor(p.Z));
    const float fx = p.X - x, fy = p.Y - y, fz = p.Z - z;
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy), sz = fz * fz * (3 - 2 * fz);
    float c[2][2];
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 2; ++k)
            c[j][k] = hash3(x, y + j, z + k, seed) + (hash3(x + 1, y + j, z + k, seed) - hash3(x, y + j, z + k, seed)) * sx;
    const float a = c[0][0] + (c[1][0] - c[0][0]) * sy, b = c[0][1] + (c[1][1] - c[0][1]) * sy;
    return a + (b - a) * sz;
}

// Worm-like ridges: 1 on the crest of a fold, falling towards the grooves.
float folds(vector3df p, uint32_t seed)
{
    const float n = noise3(p, seed) * 0.65f + noise3(p * 2.1f, seed + 1) * 0.35f;
    return 1 - std::fabs(2 * n - 1);
}

struct Ico {
    std::vector<vector3df> points;
    std::vector<u16> indices;
    std::map<std::pair<u16, u16>, u16> midpoints;

    u16 midpoint(u16 a, u16 b)
    {
        const auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
        const auto it = midpoints.find(key);
        if (it != midpoints.end())
            return it->second;
        points.push_back((points[a] + points[b]).normalize());
        return midpoints[key] = static_cast<u16>(points.size() - 1);
    }
};

// A unit icosphere, `detail` times subdivided (detail 5: 10,242 points).
Ico icosphere(int detail)
{
    Ico ico;
    const float t = (1 + std::sqrt(5.0f)) / 2;
    const float v[12][3] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                            {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (const auto& p : v)
        ico.points.push_back(vector3df(p[0], p[1], p[2]).normalize());
    ico.indices = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4, 11, 10, 2, 10, 7, 6, 7, 1, 8,
                   3, 9, 4, 3, 4, 2, 3, 2, 6, 3, 6, 8, 3, 8, 9, 4, 9, 5, 2, 4, 11, 6, 2, 10, 8, 6, 7, 9, 8, 1};
    for (int level = 0; level < detail; ++level) {
        std::vector<u16> next;
        for (size_t i = 0; i < ico.indices.size(); i += 3) {
            const u16 a = ico.indices[i], b = ico.indices[i + 1], c = ico.indices[i + 2];
            const u16 ab = ico.midpoint(a, b), bc = ico.midpoint(b, c), ca = ico.midpoint(c, a);
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        ico.indices.swap(next);
    }
    return ico;
}

// The brain's outline around direction d (unit), before the folds: 1 on a rounded, flat-based
// egg that is longer front to back (Z), with the middle fissure cut into its top.
float outline(const vector3df& d)
{
    const vector3df e(d.X / 0.82f, d.Y / (d.Y < 0 ? 0.62f : 0.78f), d.Z);
    const float fissure = d.Y > -0.3f ? 0.22f * std::exp(-d.X * d.X / 0.004f) * std::fmin(1.0f, (d.Y + 0.3f) * 3) : 0.0f;
    return (1 - fissure) / e.getLength();
}

} // namespace

bool plimsoBrain(RecipeArgs& r, MeshParts& parts)
{
    const float radius = r.f("radius", 2), depth = r.f("depth", 0.09f), frequency = r.f("folds", 5);
    const uint32_t seed = static_cast<uint32_t>(r.i("seed", 7));
    const Ico ico = icosphere(r.i("detail", 5));
    MeshPart& part = parts.emplace_back();
    for (const vector3df& d : ico.points) {
        const float ridge = folds(d * frequency, seed);
        const vector3df p = d * (radius * outline(d) * (1 - depth + depth * ridge));
        const float light = 0.35f + 0.65f * ridge;
        const video::SColor colour(255, static_cast<u32>(120 + 135 * light), static_cast<u32>(60 + 120 * light),
                                   static_cast<u32>(80 + 110 * light));
        part.vertices.emplace_back(p, d, colour, core::vector2df(p.X * 0.35f + p.Z * 0.2f, p.Y * 0.35f - p.Z * 0.15f));
    }
    // Wound as the other recipes are: (b - a) x (c - a) points out of the surface.
    for (size_t i = 0; i < ico.indices.size(); i += 3) {
        const u16 a = ico.indices[i], b = ico.indices[i + 1], c = ico.indices[i + 2];
        const vector3df n = (ico.points[b] - ico.points[a]).crossProduct(ico.points[c] - ico.points[a]);
        if (n.dotProduct(ico.points[a]) >= 0)
            part.indices.insert(part.indices.end(), {a, b, c});
        else
            part.indices.insert(part.indices.end(), {a, c, b});
    }
    return true;
}
