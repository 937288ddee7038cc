// Marker paths: collection from a scene and Hermite evaluation.
#include "fx/scene_path.h"

#include <cmath>

using namespace irr;

void collectScenePath(scene::ISceneManager* sceneManager, ScenePath& path)
{
    for (s32 id = 0;; ++id) {
        scene::ISceneNode* node = sceneManager->getSceneNodeFromId(id, nullptr);
        if (!node)
            return;
        path.push_back(PosRot{node->getPosition(), node->getRotation()});
    }
}

namespace {

// The point index for a curve index that may lie outside the path.
s32 pointIndex(s32 index, s32 n, PathEnd endRule)
{
    if (index < 0)
        return 0;
    if (index < n)
        return index;
    if (endRule == PathEnd::Clamp)
        return n - 1;
    // The last three points by index modulo 3; a path shorter than three stays inside itself.
    const s32 folded = n - 3 + index % 3;
    return folded < 0 ? 0 : (folded >= n ? n - 1 : folded);
}

} // namespace

core::vector3df pathPosition(const ScenePath& path, f32 t, f32 tightness, PathEnd endRule)
{
    core::vector3df result(0, 0, 0);
    const s32 n = static_cast<s32>(path.size());
    if (n == 0)
        return result;
    const f32 x = static_cast<f32>(n * t);
    const f32 f = std::floor(x);
    const f32 u = x - f;
    const s32 i = static_cast<s32>(f);

    const core::vector3df& p0 = path[pointIndex(i - 1, n, endRule)].position;
    const core::vector3df& p1 = path[pointIndex(i, n, endRule)].position;
    const core::vector3df& p2 = path[pointIndex(i + 1, n, endRule)].position;
    const core::vector3df& p3 = path[pointIndex(i + 2, n, endRule)].position;

    const f32 u2 = u * u, u3 = u2 * u;
    const f32 h1 = 2 * u3 - 3 * u2 + 1;
    const f32 h2 = 3 * u2 - 2 * u3;
    const f32 h3 = u3 - 2 * u2 + u;
    const f32 h4 = u3 - u2;
    const core::vector3df t1 = (p2 - p0) * tightness;
    const core::vector3df t2 = (p3 - p1) * tightness;
    return p1 * h1 + p2 * h2 + t1 * h3 + t2 * h4;
}
