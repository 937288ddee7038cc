// The Vop scene's mesh recipes. Surfaces are finely gridded because the scene is lit per vertex
// by point lights: a coarse floor would show no pools of light.
#include "scene_meshes_vop.h"

#include <cmath>

using namespace irr;
using core::vector3df;

namespace {

// A rectangle from `origin` spanned by `across` and `up`; its front faces up x across, or the
// other way with `flip`.
void addWall(MeshPart& part, vector3df origin, vector3df across, vector3df up, int cols, int rows, float tiles, bool flip)
{
    Surface s;
    s.cols = cols;
    s.rows = rows;
    s.uScale = tiles * across.getLength() / 8;
    s.vScale = tiles * up.getLength() / 8;
    s.inside = flip;
    s.position = [=](float u, float v) { return origin + across * u + up * (1 - v); };
    addSurface(part, s);
}

} // namespace

bool vopHall(RecipeArgs& r, MeshParts& parts)
{
    const float w = r.f("width", 36), l = r.f("length", 110), h = r.f("height", 8), he = r.f("endheight", 15);
    const int seg = r.i("segments", 24);
    const float tiles = r.f("tiles", 1);
    MeshPart& floor = parts.emplace_back();
    Surface s;
    s.cols = seg;
    s.rows = static_cast<int>(seg * l / w);
    s.uScale = tiles * w / 8;
    s.vScale = tiles * l / 8;
    s.position = [=](float u, float v) { return vector3df((u - 0.5f) * w, 0, (0.5f - v) * l); };
    addSurface(floor, s);

    MeshPart& walls = parts.emplace_back();
    const int along = static_cast<int>(seg * l / w), upSeg = seg / 3;
    // The surface builder faces a wall along du x dv; `flip` turns those that face outwards.
    addWall(walls, vector3df(-w / 2, 0, -l / 2), vector3df(0, 0, l), vector3df(0, h, 0), along, upSeg, tiles, false);
    addWall(walls, vector3df(w / 2, 0, -l / 2), vector3df(0, 0, l), vector3df(0, h, 0), along, upSeg, tiles, true);
    addWall(walls, vector3df(-w / 2, 0, l / 2), vector3df(w, 0, 0), vector3df(0, he, 0), seg, upSeg, tiles, false);
    addWall(walls, vector3df(-w / 2, 0, -l / 2), vector3df(w, 0, 0), vector3df(0, he, 0), seg, upSeg, tiles, true);
    return true;
}

bool vopVault(RecipeArgs& r, MeshParts& parts)
{
    const float w = r.f("width", 36), l = r.f("length", 110), rise = r.f("rise", 7);
    const float ribs = r.f("ribs", 14);
    Surface s;
    s.cols = r.i("segments", 24);
    s.rows = r.i("rows", 72);
    s.uScale = r.f("uscale", 4);
    s.vScale = r.f("vscale", 12);
    s.inside = true;
    s.position = [=](float u, float v) {
        const float x = (u - 0.5f) * w, z = (v - 0.5f) * l;
        const float a = (u - 0.5f) * 3.14159265f;
        // Ribs: narrow bands hanging a little lower than the shell between them.
        const float rib = std::pow(std::fabs(std::cos(v * ribs * 3.14159265f)), 24.0f) * 0.5f;
        return vector3df(x, -(rise - rib) * std::cos(a), z);
    };
    addSurface(parts.emplace_back(), s);
    return true;
}
