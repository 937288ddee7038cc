// The mesh recipes and the parametric surface builder behind them.
#include "mesh_recipes.h"

#include <cmath>
#include <map>

#include "scene_meshes_plimso.h"
#include "scene_meshes_vop.h"
#include "scene_meshes_bramsk.h"
#include "scene_meshes_quorv.h"
#include "scene_meshes_wendrix.h"
#include "scene_meshes_zarnel.h"

using namespace irr;
using core::vector3df;

namespace {

constexpr float PI = RECIPE_PI;

// The normal is the cross product of the steps along u and v, so its sign depends on which way the
// parametrisation runs. Where those steps are parallel, the point's own direction from the origin
// stands in, which suits a pole of a surface centred there.
vector3df surfaceNormal(const Surface& s, float u, float v)
{
    // Central differences, nudged off the grid's edges so poles still have a direction.
    const float e = 1e-3f;
    // Keeps both samples of each difference within 0..1: at u = 0 the centre moves to 0.001 and
    // the samples fall at 0 and 0.002.
    const float uc = std::fmin(std::fmax(u, e), 1 - e), vc = std::fmin(std::fmax(v, e), 1 - e);
    vector3df du = s.position(uc + e, vc) - s.position(uc - e, vc);
    vector3df dv = s.position(uc, vc + e) - s.position(uc, vc - e);
    vector3df n = du.crossProduct(dv);
    // Only where the two directions are parallel (a pole): a small surface's are short, not parallel.
    if (n.getLengthSQ() <= 1e-8f * du.getLengthSQ() * dv.getLengthSQ())
        n = s.position(uc, vc);
    n.normalize();
    return s.inside ? -n : n;
}

// Adds triangle a, b, c wound so its front faces along `out`.
void addTriangle(MeshPart& part, u16 a, u16 b, u16 c, const vector3df& out)
{
    const vector3df& pa = part.vertices[a].Pos;
    const vector3df n = (part.vertices[b].Pos - pa).crossProduct(part.vertices[c].Pos - pa);
    // A triangle without area gives a zero product and keeps the order a, b, c; a negative product
    // swaps b and c, which reverses the winding.
    if (n.dotProduct(out) >= 0) {
        part.indices.insert(part.indices.end(), {a, b, c});
    } else {
        part.indices.insert(part.indices.end(), {a, c, b});
    }
}

} // namespace

// Appends a grid of (cols + 1) x (rows + 1) vertices, then two triangles for each kept cell. Both
// counts must be at least 1, as they are divisors. A closed surface repeats its seam: u = 0 and u
// = 1 share a place but need different texture coordinates. A 10 x 16 grid makes 187 vertices and,
// with every cell kept, 320 triangles.
void addSurface(MeshPart& part, const Surface& s)
{
    // Indices count from here, so several surfaces can share one part.
    const size_t base = part.vertices.size();
    for (int j = 0; j <= s.rows; ++j) {
        for (int i = 0; i <= s.cols; ++i) {
            const float u = float(i) / s.cols, v = float(j) / s.rows;
            part.vertices.emplace_back(s.position(u, v), surfaceNormal(s, u, v), video::SColor(0xffffffff),
                core::vector2df(u * s.uScale, v * s.vScale));
        }
    }
    const int stride = s.cols + 1;
    for (int j = 0; j < s.rows; ++j) {
        for (int i = 0; i < s.cols; ++i) {
            // A left-out cell still has its vertices, so the index arithmetic below holds for
            // lattices too.
            if (s.keep && !s.keep(i, j))
                continue;
            // a and b lie on row j, c and d below them on row j + 1. With base 0 and 2 columns the
            // stride is 3, so cell i = 0, j = 1 has a = 3, b = 4, c = 6, d = 7.
            const u16 a = static_cast<u16>(base + j * stride + i), b = static_cast<u16>(a + 1);
            const u16 c = static_cast<u16>(a + stride), d = static_cast<u16>(c + 1);
            // The winding follows the vertex normals, which surfaceNormal has already turned for
            // `inside`; that one flag therefore flips shading and front together.
            const vector3df out = part.vertices[a].Normal + part.vertices[d].Normal + part.vertices[b].Normal;
            addTriangle(part, a, b, d, out);
            addTriangle(part, a, d, c, out);
        }
    }
}

void faceOutward(Surface& s, float u, float v, const vector3df& outward)
{
    const float e = 1e-3f;
    const vector3df n = (s.position(u + e, v) - s.position(u - e, v)).crossProduct(s.position(u, v + e) - s.position(u, v - e));
    // Same cross product as in surfaceNormal, before its flip: when it points against `outward`,
    // `inside` makes surfaceNormal negate it.
    s.inside = n.dotProduct(outward) < 0;
}

void addBlade(MeshPart& part, vector3df root, vector3df tip, core::vector2df chord, float thickness,
              const vector3df& across, float uScale, float vScale)
{
    Surface s;
    s.cols = 10;
    s.rows = 16;
    s.uScale = uScale;
    s.vScale = vScale;
    // u runs from root to tip, v once around the section: v = 0 is the leading edge, v = 0.5 the
    // trailing edge a full chord back. With chords 1 and 0.5, the section at u = 0.5 is 0.75 long.
    // `thickness` is reached on either side of the middle, so the blade is twice that deep at its
    // thickest.
    s.position = [=](float u, float v) {
        const vector3df lead = root + (tip - root) * u;
        const float length = chord.X + (chord.Y - chord.X) * u, a = v * 2 * PI;
        // In float, sin(PI) comes out slightly below zero; without the clamp the root of it would
        // be NaN at the tip.
        const float thick = thickness * std::sqrt(std::fmax(0.0f, std::sin(PI * u)));
        return lead + vector3df(0, 0, -length * (1 - std::cos(a)) / 2) + across * (thick * std::sin(a));
    };
    // At v = 0.25 the sine is 1, so this point bulges furthest along `across` and its outside must
    // face that way.
    faceOutward(s, 0.5f, 0.25f, across);
    addSurface(part, s);
}

// `out` must point along a single axis, since its nonzero component picks the two spanning
// directions.
void addBlockFace(MeshPart& part, const vector3df& a, const vector3df& b, const vector3df& out, float tile)
{
    // The two directions the face spans: the axes along which its corners differ.
    const vector3df d = b - a;
    const vector3df e1 = out.X != 0 ? vector3df(0, d.Y, 0) : vector3df(d.X, 0, 0);
    const vector3df e2 = out.Z != 0 ? vector3df(0, d.Y, 0) : vector3df(0, 0, d.Z);
    Surface s;
    s.cols = s.rows = 1;
    // Lengths keep the repeat counts positive whichever way a to b runs: an edge of 8 with a tile
    // of 2 repeats 4 times.
    s.uScale = e1.getLength() / tile;
    s.vScale = e2.getLength() / tile;
    s.position = [=](float u, float v) { return a + e1 * u + e2 * v; };
    faceOutward(s, 0.5f, 0.5f, out);
    addSurface(part, s);
}

// `lo` must be the smaller corner on each axis, because the outward directions are fixed. Each
// call passes two corners that agree in the face's own coordinate. The faces share no vertices, so
// the block adds 24 vertices and 36 indices, with hard edges.
void addBlock(MeshPart& part, const vector3df& lo, const vector3df& hi, float tile)
{
    addBlockFace(part, lo, vector3df(lo.X, hi.Y, hi.Z), vector3df(-1, 0, 0), tile);
    addBlockFace(part, vector3df(hi.X, lo.Y, lo.Z), hi, vector3df(1, 0, 0), tile);
    addBlockFace(part, lo, vector3df(hi.X, lo.Y, hi.Z), vector3df(0, -1, 0), tile);
    addBlockFace(part, vector3df(lo.X, hi.Y, lo.Z), hi, vector3df(0, 1, 0), tile);
    addBlockFace(part, lo, vector3df(hi.X, hi.Y, lo.Z), vector3df(0, 0, -1), tile);
    addBlockFace(part, vector3df(lo.X, lo.Y, hi.Z), hi, vector3df(0, 0, 1), tile);
}

// Compares places, not indices, because a collapsed row has a separate vertex for each column.
// Vertices stay where they are, so the remaining indices need no renumbering.
void dropDegenerateTriangles(MeshPart& part)
{
    std::vector<u16> kept;
    kept.reserve(part.indices.size());
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const vector3df& a = part.vertices[part.indices[i]].Pos;
        const vector3df& b = part.vertices[part.indices[i + 1]].Pos;
        const vector3df& c = part.vertices[part.indices[i + 2]].Pos;
        if (a.equals(b) || b.equals(c) || c.equals(a))
            continue;
        kept.insert(kept.end(), part.indices.begin() + i, part.indices.begin() + i + 3);
    }
    part.indices.swap(kept);
}

void paintPart(MeshPart& part, const std::function<video::SColor(const vector3df&)>& colour)
{
    // Replaces the white that addSurface gives, so paint after the last surface has been added to
    // the part.
    for (video::S3DVertex& v : part.vertices)
        v.Color = colour(v.Pos);
}

namespace {

// A lattice: only every `every`-th row and column of cells is kept, as struts around windows.
std::function<bool(int, int)> lattice(int every)
{
    // An empty function makes addSurface keep every cell, and 0 never reaches the modulo below.
    // With 4, each full 4 x 4 block keeps 7 cells and opens 9.
    if (every <= 1)
        return {};
    return [every](int i, int j) { return i % every == 0 || j % every == 0; };
}

bool sphere(RecipeArgs& r, MeshParts& parts)
{
    const float radius = r.f("radius", 1);
    const float lat0 = r.f("from", -90) * PI / 180, lat1 = r.f("to", 90) * PI / 180;
    Surface s;
    s.cols = r.i("segments", 32);
    s.rows = r.i("rings", 16);
    s.uScale = r.f("uscale", 1);
    s.vScale = r.f("vscale", 1);
    s.inside = r.i("inside", 0) != 0;
    s.keep = lattice(r.i("holes", 0));
    s.position = [=](float u, float v) {
        // v runs from the upper latitude down to the lower one; with `from` below `to`, this
        // direction makes the computed normals point away from the centre.
        const float lon = u * 2 * PI, lat = lat1 + (lat0 - lat1) * v;
        return vector3df(radius * std::cos(lat) * std::cos(lon), radius * std::sin(lat), radius * std::cos(lat) * std::sin(lon));
    };
    addSurface(parts.emplace_back(), s);
    return true;
}

bool torus(RecipeArgs& r, MeshParts& parts)
{
    const float major = r.f("major", 1), minor = r.f("minor", 0.25f);
    Surface s;
    s.cols = r.i("segments", 48);
    s.rows = r.i("sides", 16);
    s.uScale = r.f("uscale", 4);
    s.vScale = r.f("vscale", 1);
    s.keep = lattice(r.i("holes", 0));
    s.position = [=](float u, float v) {
        const float a = u * 2 * PI, b = v * 2 * PI;
        // Distance from the Y axis: with the defaults it swings between 0.75 and 1.25.
        const float ring = major + minor * std::cos(b);
        return vector3df(ring * std::cos(a), minor * std::sin(b), ring * std::sin(a));
    };
    addSurface(parts.emplace_back(), s);
    return true;
}

// A surface of revolution around Y through the profile points r0,y0,r1,y1,...
bool lathe(RecipeArgs& r, MeshParts& parts)
{
    std::vector<float> profile;
    const std::string text = paramString(r.params, "profile");
    for (size_t pos = 0; pos < text.size();) {
        char* end = nullptr;
        profile.push_back(std::strtof(text.c_str() + pos, &end));
        // Steps over one separator character. The position advances even when no number was read,
        // so the loop ends on any text.
        pos = static_cast<size_t>(end - text.c_str()) + 1;
    }
    // At least two points are needed for one segment, and each point is a pair.
    if (profile.size() < 4 || profile.size() % 2 != 0)
        return r.ok = false;
    const int points = static_cast<int>(profile.size() / 2);
    Surface s;
    s.cols = r.i("segments", 32);
    // A whole number of rows per segment puts a row on each profile point: 3 points with 2 steps
    // give 4 rows, the middle point on row 2. The normal's samples straddle that point, so a
    // corner in the profile is shaded round.
    s.rows = (points - 1) * r.i("steps", 1);
    s.uScale = r.f("uscale", 1);
    s.vScale = r.f("vscale", 1);
    // The surface's own orientation faces the axis when the profile rises: turn it outwards.
    const bool rises = profile[2 * points - 1] > profile[1];
    // A rising profile with `inside` 0 sets the flag, one with `inside` 1 clears it; a falling
    // profile takes the parameter as it is. Only the first and last heights count.
    s.inside = (r.i("inside", 0) != 0) != rises;
    s.position = [=](float u, float v) {
        const float at = v * (points - 1);
        // At v = 1 the position equals the last point's index; the clamp stays on the last segment
        // with f = 1 rather than reading past the profile. With 3 points, v = 0.75 gives at = 1.5,
        // k = 1, f = 0.5.
        const int k = std::min(static_cast<int>(at), points - 2);
        const float f = at - k;
        const float radius = profile[2 * k] + (profile[2 * k + 2] - profile[2 * k]) * f;
        const float y = profile[2 * k + 1] + (profile[2 * k + 3] - profile[2 * k + 1]) * f;
        return vector3df(radius * std::cos(u * 2 * PI), y, radius * std::sin(u * 2 * PI));
    };
    addSurface(parts.emplace_back(), s);
    return true;
}

// A flat grid in XZ, facing up; with `bumps`, rolling value-free sine hills.
bool plane(RecipeArgs& r, MeshParts& parts)
{
    float size[2] = {10, 10};
    paramFloats(r.params, "size", size, 2, r.ok);
    const float bumps = r.f("bumps", 0), waves = r.f("waves", 3);
    Surface s;
    s.cols = s.rows = r.i("segments", 8);
    s.uScale = s.vScale = r.f("tiles", 1);
    s.position = [=](float u, float v) {
        // z falls as v grows, which turns the computed normal up instead of down.
        const float x = (u - 0.5f) * size[0], z = (0.5f - v) * size[1];
        // With waves = 3 there are 3 periods along u but 2.55 along v.
        const float y = bumps * std::sin(u * waves * 2 * PI) * std::cos(v * waves * 1.7f * PI);
        return vector3df(x, y, z);
    };
    addSurface(parts.emplace_back(), s);
    return true;
}

// An axis-aligned box; each face is a surface of its own so edges stay sharp. `segments` cells
// a side: lit per vertex, two boxes whose grids share their vertices' places shade alike.
bool box(RecipeArgs& r, MeshParts& parts)
{
    float size[3] = {1, 1, 1};
    paramFloats(r.params, "size", size, 3, r.ok);
    const bool inside = r.i("inside", 0) != 0;
    const float tiles = r.f("tiles", 1);
    // All six faces go into one part, so 103 is the most that fits its vertex limit: 6 x 104 x 104
    // = 64,896.
    const int segments = r.i("segments", 1);
    MeshPart& part = parts.emplace_back();
    const vector3df h(size[0] / 2, size[1] / 2, size[2] / 2);
    const vector3df axes[3] = {vector3df(1, 0, 0), vector3df(0, 1, 0), vector3df(0, 0, 1)};
    for (int a = 0; a < 3; ++a) {
        for (int sign = -1; sign <= 1; sign += 2) {
            const vector3df n = axes[a] * float(sign), e1 = axes[(a + 1) % 3], e2 = axes[(a + 2) % 3];
            Surface s;
            s.cols = s.rows = segments;
            s.uScale = s.vScale = tiles;
            s.inside = inside;
            s.position = [=](float u, float v) {
                // A point on the cube from -1 to 1, scaled by the half sizes afterwards. The sign
                // on the e2 term mirrors the negative faces, so their computed normals also point
                // along n.
                const vector3df p = n + e1 * (u * 2 - 1) + e2 * (v * 2 - 1) * float(sign);
                return vector3df(p.X * h.X, p.Y * h.Y, p.Z * h.Z);
            };
            addSurface(part, s);
        }
    }
    return true;
}

// A blade from its leading edge's two ends, `root` and `tip`, its chord at each (`chord`) and
// its thickness across `across`: fins and wings.
bool blade(RecipeArgs& r, MeshParts& parts)
{
    float root[3] = {0, 0, 0}, tip[3] = {0, 1, 0}, chord[2] = {1, 0.5f}, across[3] = {1, 0, 0};
    paramFloats(r.params, "root", root, 3, r.ok);
    paramFloats(r.params, "tip", tip, 3, r.ok);
    paramFloats(r.params, "chord", chord, 2, r.ok);
    paramFloats(r.params, "across", across, 3, r.ok);
    MeshPart& part = parts.emplace_back();
    addBlade(part, vector3df(root[0], root[1], root[2]), vector3df(tip[0], tip[1], tip[2]), core::vector2df(chord[0], chord[1]),
        r.f("thickness", 0.1f), vector3df(across[0], across[1], across[2]), r.f("uscale", 1), r.f("vscale", 1));
    // A tip chord of 0 collapses the whole tip edge to a point, and one of the two triangles in
    // each of the 16 cells there has no area.
    dropDegenerateTriangles(part);
    return true;
}

// Every recipe by name; a scene's own recipes live in its own file (scene_meshes_NAME.cpp).
const std::map<std::string, MeshRecipe>& recipes()
{
    static const std::map<std::string, MeshRecipe> table = {
        {"sphere", sphere},
        {"torus", torus},
        {"lathe", lathe},
        {"plane", plane},
        {"box", box},
        {"blade", blade},
        {"wendrix_trench", wendrixTrench},
        {"wendrix_fighter", wendrixFighter},
        {"zarnel_satellite", zarnelSatellite},
        {"zarnel_flower", zarnelFlower},
        {"zarnel_ring", zarnelRing},
        {"vop_hall", vopHall},
        {"vop_vault", vopVault},
        {"plimso_brain", plimsoBrain},
        {"dice", dice},
        {"tinted", tinted},
        {"wall", wall},
    };
    return table;
}

} // namespace

// On failure `parts` may already hold geometry, so use it only when this returns true.
bool buildRecipe(const std::string& recipe, const Params& params, MeshParts& parts, std::string& error)
{
    const auto it = recipes().find(recipe);
    if (it == recipes().end()) {
        error = "no mesh recipe '" + recipe + "'";
        return false;
    }
    RecipeArgs reader{params};
    // `ok` is read after the recipe returns, so a recipe must be able to run on past a malformed
    // value.
    if (!it->second(reader, parts) || !reader.ok) {
        error = "bad parameters for " + recipe;
        return false;
    }
    for (const MeshPart& part : parts) {
        // Indices are 16 bits wide and have already been narrowed in addSurface, so a larger part
        // would have wrapped ones. A 255 x 255 sphere has exactly 65,536 vertices and passes.
        if (part.vertices.size() > 65536) {
            error = recipe + " makes " + std::to_string(part.vertices.size()) + " vertices (at most 65536)";
            return false;
        }
    }
    return true;
}
