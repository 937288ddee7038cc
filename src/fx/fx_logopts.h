// Read-only views into the logo point cloud (fx_logopts.cpp), for tests: the effect itself is
// reached as `logoPtsFx` (fx/effects.h). Both are empty/zero while the effect is not loaded.
#pragma once

#include <irrlicht.h>

// The node that holds the logo mesh, or null.
irr::scene::IMeshSceneNode* logoPtsNode();
// The lens position the last render handed to the shaders; zero while the effect is not loaded.
irr::core::vector3df logoPtsLens();
