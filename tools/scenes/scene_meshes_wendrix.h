// Mesh recipes of the Wendrix scene: the armoured trench and the fighter that runs it.
#pragma once

#include "mesh_recipes.h"

// trench: a chute along +Z whose centre line weaves as bend * sin(2 pi waves (z - start) / length).
// Part 0 (walls): stepped inner walls, the rims outside them and a bulkhead at the far end;
// part 1 (floor). Keys: start, length, width (floor), depth, flare (extra half-width at the
// top), rim, bend, waves, tile (units per texture repeat), segments (along the length).
bool wendrixTrench(RecipeArgs& args, MeshParts& parts);

// fighter: one closed hull nose along +Z (fuselage, swept wings, engine pods, a tail fin),
// about 6 units long at size 1. Keys: size, uscale, vscale.
bool wendrixFighter(RecipeArgs& args, MeshParts& parts);
