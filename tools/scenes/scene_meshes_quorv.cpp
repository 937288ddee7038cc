// Quorv's recipes: upright walls with a fine grid, and any recipe painted one colour.
#include "scene_meshes_quorv.h"

#include <algorithm>

using namespace irr;

bool wall(RecipeArgs& r, MeshParts& parts)
{
    float size[2] = {10, 10};
    // A missing size keeps 10 by 10; a malformed one clears r.ok, yet building goes on and the
    // final return reports it.
    paramFloats(r.params, "size", size, 2, r.ok);
    const float density = r.f("density", 1), tile = r.f("tile", 3);
    if (density <= 0 || tile <= 0)
        return r.ok = false;
    Surface s;
    // At least one cell each way: size 10,0.5 at density 1 gives 10 columns and 1 row.
    s.cols = std::max(1, static_cast<int>(size[0] * density));
    s.rows = std::max(1, static_cast<int>(size[1] * density));
    s.uScale = size[0] / tile;
    s.vScale = size[1] / tile;
    // u runs along +X and v down from the top, so the surface faces -Z.
    s.position = [=](float u, float v) { return core::vector3df((u - 0.5f) * size[0], (1 - v) * size[1], 0); };
    MeshPart& face = parts.emplace_back();
    addSurface(face, s);
    const float thickness = r.f("thickness", 0), coping = r.f("coping", 0), w = size[0] / 2, h = size[1];
    // The block grows towards +Z, behind the face at z = 0; its back and underside get no faces.
    if (thickness > 0) {
        addBlockFace(face, core::vector3df(-w, 0, 0), core::vector3df(-w, h, thickness), core::vector3df(-1, 0, 0), tile);
        addBlockFace(face, core::vector3df(w, 0, 0), core::vector3df(w, h, thickness), core::vector3df(1, 0, 0), tile);
        addBlockFace(face, core::vector3df(-w, h, 0), core::vector3df(w, h, thickness), core::vector3df(0, 1, 0), tile);
    }
    if (coping > 0)
        addBlock(parts.emplace_back(), core::vector3df(-w - coping / 2, h, -coping / 2),
            core::vector3df(w + coping / 2, h + coping, thickness + coping / 2), tile);
    return r.ok;
}

bool tinted(RecipeArgs& r, MeshParts& parts)
{
    const std::string base = r.s("base");
    // The base recipe is given these same params, so base=tinted would name this recipe again.
    if (base.empty() || base == "tinted")
        return r.ok = false;
    float rgb[3] = {1, 1, 1};
    paramFloats(r.params, "tint", rgb, 3, r.ok);
    std::string error;
    // Parts already in the list keep their colours; only those the base recipe adds are painted.
    const size_t first = parts.size();
    if (!buildRecipe(base, r.params, parts, error))
        return r.ok = false;
    // Clamps to 0..1, then rounds to the nearest step: 0.5 becomes 128, while 1 and 1.5 both
    // become 255.
    auto byte = [](float v) { return static_cast<u32>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    const video::SColor colour(255, byte(rgb[0]), byte(rgb[1]), byte(rgb[2]));
    for (size_t i = first; i < parts.size(); ++i)
        paintPart(parts[i], [&](const core::vector3df&) { return colour; });
    return r.ok;
}
