// What the scene effects share: a scene manager of their own loaded from one .irr file, the
// named nodes they animate, an active camera, and the time values their curves start from.
// A scene effect's init is: openScene (with its node slots), camera start, readScenePath
// where it has a path; its deinit is closeScene. See fx_ostrel.cpp for the shape of one.
#pragma once

#include <initializer_list>

#include <irrlicht.h>

#include "core/fx.h"
#include "fx/scene_path.h"

// What the effect does with a node beyond moving it, and so what the node must have.
enum class NodeNeed {
    Any,   // a node of any kind
    Light, // a light
    Mesh,  // a mesh node whose mesh loaded, with at least `materials` materials
};

// A node the effect looks up by name, where to keep it, and what the effect needs of it.
struct NodeSlot {
    const char* name;
    irr::scene::ISceneNode** node;
    NodeNeed need = NodeNeed::Any;
    irr::u32 materials = 0; // with Mesh: how many materials the effect indexes
};

// Creates the effect's own scene manager, loads `file` into it, looks up every slot's node
// and adds the active camera (at the origin, looking along +Z). False, with nothing kept, when
// there is no device, the file does not load, a named node is missing or lacks what its slot
// needs; every such failure, and every file the engine failed to load with the scene, is
// noted (reportNote) with the file's name, for the effect's init failure report to stand beside.
bool openScene(const Fx& fx, irr::scene::ISceneManager*& sceneManager, const char* file,
               std::initializer_list<NodeSlot> slots);

// Drops the scene manager (and with it the scene, its nodes and the camera) and clears the
// effect's `initialized`.
void closeScene(Fx& fx, irr::scene::ISceneManager*& sceneManager);

// The effect's path, read from the scene's markers: replaces what an earlier init read.
void readScenePath(irr::scene::ISceneManager* sceneManager, ScenePath& path);

// Draws the scene as drawAll does, except that the solid nodes are drawn in an order that is
// the same on every run. (The engine sorts them by the address of their first texture, which
// changes from run to run; where two surfaces meet at equal depth, the one drawn last wins, so
// pixels on such a seam would differ between runs.) Lights are chosen and ordered as drawAll
// chooses them.
void drawScene(irr::scene::ISceneManager* sceneManager);

// The scene manager a scene effect opened, while it is open (else null); for tests.
irr::scene::ISceneManager* sceneManagerOf(const Fx& fx);

// Seconds since the effect's hold start, single precision.
float effectTime(const Fx& fx, double seconds);
// holdEnd - holdStart.
double holdSpan(const Fx& fx);
// A path parameter: 0 when effectTime equals `lag`, growing by 1 over the hold span.
float pathParameter(const Fx& fx, double seconds, float lag);
