// Mesh recipe of the Plimso scene: a brain.
#pragma once

#include "mesh_recipes.h"

// plimso_brain radius= detail= folds= depth= seed=: one welded surface (no seams, so the
// engine's smooth normal recalculation gives an even skin) of two hemispheres with a deep
// middle fissure and winding folds; vertex colours darker in the grooves. Normals are left
// radial, as an old unlit scene's would be: the effect recomputes them.
bool plimsoBrain(RecipeArgs& args, MeshParts& parts);
