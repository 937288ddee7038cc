// Mesh recipes first used by the Quorv scene.
#pragma once

#include "mesh_recipes.h"

// An upright wall: size=W,H (x from -W/2 to W/2, y from 0 to H), facing -Z, segments per
// unit `density` (vertex lighting needs the grid), the texture repeating every `tile` units.
// With thickness=T the wall is a block T deep behind its face (its ends and top in the same
// material), and with coping=C a stone cap C high overhanging it by C/2 all round, a second
// material.
bool wall(RecipeArgs& args, MeshParts& parts);

// Any other recipe (base=NAME, with that recipe's own keys) with its vertex colours set to
// tint=R,G,B (0..1): the lit colour of an object without a texture of its own colour, since
// materials take their diffuse colour from the vertices.
bool tinted(RecipeArgs& args, MeshParts& parts);
