// Named mesh recipes for scene descriptions: each builds one mesh from its parameters.
// Most are parametric surfaces (sphere, torus, lathe, plane ...), with normals from the surface
// and every triangle wound so the engine sees its outside as the front.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <irrlicht.h>

#include "scene_desc.h"

// One mesh buffer's worth of geometry (one material).
struct MeshPart {
    std::vector<irr::video::S3DVertex> vertices;
    std::vector<irr::u16> indices;
};

using MeshParts = std::vector<MeshPart>;

// A recipe's view of its parameters: a malformed value clears `ok` (the build then stops).
struct RecipeArgs {
    const Params& params;
    bool ok = true;
    float f(const char* key, float fallback) { return paramFloat(params, key, fallback, ok); }
    int i(const char* key, int fallback) { return paramInt(params, key, fallback, ok); }
    std::string s(const char* key, const std::string& fallback = "") { return paramString(params, key, fallback); }
};

// A recipe adds its parts (one per material) and returns false when it cannot.
using MeshRecipe = bool (*)(RecipeArgs& args, MeshParts& parts);

// Builds the recipe's parts. False with a one-line `error` for an unknown recipe, a bad
// parameter or more than 65,536 vertices in a part.
bool buildRecipe(const std::string& recipe, const Params& params, MeshParts& parts, std::string& error);

// A grid surface over u, v in [0, 1]: `position` gives the point, `outward` which way is out.
// cols x rows cells; `keep(i, j)` may leave cells out (lattices); uv repeat uScale x vScale.
struct Surface {
    int cols = 16;
    int rows = 16;
    float uScale = 1;
    float vScale = 1;
    bool inside = false; // show the other side as front (rooms, domes)
    std::function<irr::core::vector3df(float u, float v)> position;
    std::function<bool(int i, int j)> keep;
};

void addSurface(MeshPart& part, const Surface& surface);

// Sets `inside` so that the surface's front at (u, v) faces along `outward`: a recipe names
// which way is out instead of working out the winding of its parametrisation.
void faceOutward(Surface& surface, float u, float v, const irr::core::vector3df& outward);

// A thin aerofoil blade: `root` and `tip` are the leading-edge points, `chord` how far back
// (toward -Z) the trailing edge lies at each; the thickness along `across` vanishes at both ends
// so the blade is closed.
void addBlade(MeshPart& part, irr::core::vector3df root, irr::core::vector3df tip, irr::core::vector2df chord,
              float thickness, const irr::core::vector3df& across, float uScale, float vScale);

// One face of an axis-aligned block: the rectangle with opposite corners `a` and `b` (equal in
// one coordinate), its front toward `out`, the texture repeating every `tile` units.
void addBlockFace(MeshPart& part, const irr::core::vector3df& a, const irr::core::vector3df& b,
                  const irr::core::vector3df& out, float tile);
// The six faces of the block from corner `lo` to corner `hi`, fronts outward.
void addBlock(MeshPart& part, const irr::core::vector3df& lo, const irr::core::vector3df& hi, float tile);

// Drops the triangles with two corners in one place (the poles of a surface whose end rows
// collapse to a point): a closed surface then has every edge between exactly two triangles,
// as a stencil shadow's silhouette needs.
void dropDegenerateTriangles(MeshPart& part);

constexpr float RECIPE_PI = 3.14159265358979f;

// Smooth vertex colours for the part: `colour(position)`.
void paintPart(MeshPart& part, const std::function<irr::video::SColor(const irr::core::vector3df&)>& colour);
