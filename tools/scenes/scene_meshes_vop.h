// Mesh recipes of the Vop scene: the hall's floor and walls, and its barrel vault.
#pragma once

#include "mesh_recipes.h"

// vop_hall width= length= height= endheight= segments= tiles=: part 0 the floor (y = 0, facing
// up), part 1 the four walls facing in; side walls `height` tall, end walls `endheight`.
bool vopHall(RecipeArgs& args, MeshParts& parts);

// vop_vault width= length= rise= segments= rows= uscale= vscale= ribs=: a half-elliptic trough
// below y = 0 with its hollow as the front, ribbed every length/ribs; turned upside down
// (180 degrees about X) it is a vault springing from y = 0.
bool vopVault(RecipeArgs& args, MeshParts& parts);
