// Mesh recipes of the Zarnel scene: a satellite, a flower, and a flat ring for the planet.
#pragma once

#include "mesh_recipes.h"

// satellite: an octagonal gold body along Z with a dish facing +Z and struts (part 0), and two
// solar wings along X (part 1); about 4.6 x 0.8 x 1.5 units at size 1. Keys: size.
bool zarnelSatellite(RecipeArgs& args, MeshParts& parts);

// flower: `petals` cupped petals in two whorls (part 0) around a domed heart (part 1), open
// toward +Z with everything else at z <= 0, so it grows away from whatever looks at it along
// -Z. Petal length 1 at size 1. Keys: size, petals.
bool zarnelFlower(RecipeArgs& args, MeshParts& parts);

// ring: a flat annulus in XZ from `inner` to `outer`, texture u running outward. Keys: inner,
// outer, segments.
bool zarnelRing(RecipeArgs& args, MeshParts& parts);
