// Mesh recipes of the Bramsk scene.
#pragma once

#include "mesh_recipes.h"

// A die with rounded edges: size (edge length), round (edge radius as a share of the half
// edge), segments per face. Its faces map into a 3 x 2 texture atlas: cell k (row-major) on the
// face that shows k+1, opposite faces adding up to seven.
bool dice(RecipeArgs& args, MeshParts& parts);
