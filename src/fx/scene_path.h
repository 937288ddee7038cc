// Camera and object paths read from a scene's numbered marker nodes, and their evaluation as a
// Catmull-Rom-like Hermite curve that gives every segment the same share of the parameter.
// Used by the scene effects; everything is single precision.
#pragma once

#include <irrlicht.h>

struct PosRot {
    irr::core::vector3df position; // as the marker's getPosition (relative to its parent)
    irr::core::vector3df rotation; // degrees, as its getRotation
};

using ScenePath = irr::core::array<PosRot>;

// What lies behind the last point: Clamp repeats it; Fold takes the last three points again,
// chosen by the index modulo 3.
enum class PathEnd { Fold, Clamp };

// Appends the markers of a loaded scene: the nodes with ids 0, 1, 2, ... up to the first id
// that has no node (a gap ends the path).
void collectScenePath(irr::scene::ISceneManager* sceneManager, ScenePath& path);

// Position at parameter t: point j at t = j/n; (0,0,0) for an empty path. Indices before the
// first point use the first point; beyond the last, the end rule applies (and never leaves the
// path, however short).
irr::core::vector3df pathPosition(const ScenePath& path, float t, float tightness, PathEnd endRule);
