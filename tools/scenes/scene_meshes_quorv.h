// Mesh recipes first used by the Quorv scene.
#pragma once

#include "mesh_recipes.h"

// An upright wall: size=W,H (x from -W/2 to W/2, y from 0 to H), facing -Z, segments per
// unit `density` (vertex lighting needs the grid), the texture repeating every `tile` units.
bool wall(RecipeArgs& args, MeshParts& parts);

// Any other recipe (base=NAME, with that recipe's own keys) with its vertex colours set to
// tint=R,G,B (0..1): the lit colour of an object without a texture of its own colour, since
// materials take their diffuse colour from the vertices.
bool tinted(RecipeArgs& args, MeshParts& parts);
