// The table of texture recipes.
#include "recipes.h"

#include "ostrel_textures.h"
#include "puff_textures.h"
#include "vop_textures.h"
#include "plimso_textures.h"

namespace {
const Recipe recipes[] = {
    {"trebbopuff", makeTrebboPuff, false},
    {"ostrel_brass", makeOstrelBrass, false},
    {"ostrel_enamel", makeOstrelEnamel, false},
    {"ostrel_nebula", makeOstrelNebula, false},
    {"ostrel_glow", makeOstrelGlow, false},
    {"vop_floor", makeVopFloor, false},
    {"vop_lanes", makeVopLanes, false},
    {"vop_wall", makeVopWall, false},
    {"vop_stone", makeVopStone, false},
    {"vop_column", makeVopColumn, false},
    {"vop_hull", makeVopHull, false},
    {"vop_neon", makeVopNeon, false},
    {"plimso_brain", makePlimsoBrain, false},
    {"plimso_tiles", makePlimsoTiles, false},
    {"plimso_wall", makePlimsoWall, false},
    {"plimso_metal", makePlimsoMetal, false},
    {"plimso_glass", makePlimsoGlass, false},
    {"plimso_spark", makePlimsoSpark, false},
};
}

const Recipe* findRecipe(const std::string& name)
{
    for (const Recipe& r : recipes)
        if (name == r.name)
            return &r;
    return nullptr;
}
