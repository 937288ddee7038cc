// The Bramsk scene's meshes: rounded dice whose faces read one to six.
#include "scene_meshes_bramsk.h"

#include <algorithm>
#include <cmath>

using namespace irr;
using core::vector3df;

namespace {

// Grid positions crowded toward the face's edges, where the rounding bends.
float edgeCrowded(float u)
{
    const float w = u * 2 - 1, a = 1 - std::fabs(w);
    return std::copysign(1 - a * a, w);
}

// A point of the unit cube's surface pulled onto the rounded cube of edge radius `round`.
vector3df rounded(const vector3df& p, float round)
{
    const float inner = 1 - round;
    const vector3df core(std::clamp(p.X, -inner, inner), std::clamp(p.Y, -inner, inner), std::clamp(p.Z, -inner, inner));
    vector3df out = p - core;
    out.normalize();
    return core + out * round;
}

struct Face {
    vector3df normal, e1, e2;
    int pips;
};

} // namespace

bool dice(RecipeArgs& r, MeshParts& parts)
{
    const float half = r.f("size", 1) / 2, round = std::clamp(r.f("round", 0.2f), 0.01f, 1.0f);
    const int segments = std::max(2, r.i("segments", 10));
    const vector3df X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    const Face faces[6] = {{X, Y, Z, 1}, {-X, Y, -Z, 6}, {Y, Z, X, 2}, {-Y, Z, -X, 5}, {Z, X, Y, 3}, {-Z, X, -Y, 4}};
    MeshPart& part = parts.emplace_back();
    for (const Face& f : faces) {
        Surface s;
        s.cols = s.rows = segments;
        s.position = [=](float u, float v) {
            return rounded(f.normal + f.e1 * edgeCrowded(u) + f.e2 * edgeCrowded(v), round) * half;
        };
        const size_t first = part.vertices.size();
        addSurface(part, s);
        const float cx = float((f.pips - 1) % 3), cy = float((f.pips - 1) / 3);
        for (size_t i = first; i < part.vertices.size(); ++i) {
            core::vector2df& tc = part.vertices[i].TCoords;
            tc = core::vector2df((cx + tc.X) / 3, (cy + tc.Y) / 2);
        }
    }
    return true;
}
