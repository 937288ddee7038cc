// The table of texture recipes.
#include "recipes.h"

#include "ostrel_textures.h"
#include "puff_textures.h"
#include "wendrix_textures.h"
#include "zarnel_textures.h"
#include "vop_textures.h"
#include "plimso_textures.h"
#include "quorv_textures.h"
#include "bramsk_textures.h"

namespace {
// Pairs each texture name with the function that makes it and a flag for grey output. Entries hold
// function pointers, so no image is built until a caller runs make on the entry it was given. The
// three height maps have the flag set, which makes writePng store one channel taken from red; the
// other entries keep colour and alpha.
const Recipe recipes[] = {
    {"trebbopuff", makeTrebboPuff, false},
    {"ostrel_brass", makeOstrelBrass, false},
    {"ostrel_enamel", makeOstrelEnamel, false},
    {"ostrel_nebula", makeOstrelNebula, false},
    {"ostrel_glow", makeOstrelGlow, false},
    {"kouru0w_height", makeKouruWallHeight, true},
    {"kouru0f_height", makeKouruFloorHeight, true},
    {"enemy_height", makeEnemyHeight, true},
    {"wendrix_wall", makeWendrixWall, false},
    {"wendrix_floor", makeWendrixFloor, false},
    {"wendrix_hull", makeWendrixHull, false},
    {"wendrix_sky", makeWendrixSky, false},
    {"zarnel_space", makeZarnelSpace, false},
    {"zarnel_planet", makeZarnelPlanet, false},
    {"zarnel_ring", makeZarnelRing, false},
    {"zarnel_foil", makeZarnelFoil, false},
    {"zarnel_solar", makeZarnelSolar, false},
    {"zarnel_petal", makeZarnelPetal, false},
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
    {"quorv_bricks", makeQuorvBricks, false},
    {"quorv_cobbles", makeQuorvCobbles, false},
    {"quorv_night", makeQuorvNight, false},
    {"quorv_window", makeQuorvWindow, false},
    {"quorv_ball", makeQuorvBall, false},
    {"quorv_bin", makeQuorvBin, false},
    {"quorv_glass", makeQuorvGlass, false},
    {"quorv_glow", makeQuorvGlow, false},
    {"quorv_wood", makeQuorvWood, false},
    {"bramsk_board", makeBramskBoard, false},
    {"bramsk_felt", makeBramskFelt, false},
    {"bramsk_dice", makeBramskDice, false},
    {"bramsk_skin", makeBramskSkin, false},
    {"bramsk_bubble", makeBramskBubble, false},
    {"bramsk_rods", makeBramskRods, false},
};
}

// Matches the whole name, case included: "vop_floor" is found, "Vop_Floor" and "vop" are not. The
// result points into the constant table, so it stays valid for the program's run and must not be
// freed.
const Recipe* findRecipe(const std::string& name)
{
    // Taken by reference so that the returned address is the table entry's own. The first match
    // wins, so a duplicate name further down would never be reached.
    for (const Recipe& r : recipes)
        if (name == r.name)
            return &r;
    // Unknown and empty names end here; test for null before using make or grey.
    return nullptr;
}
