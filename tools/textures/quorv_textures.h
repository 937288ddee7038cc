// Textures of the Quorv scene: a back alley at night with brick walls, wet cobbles, a lit
// window, a street lamp, a rubbish bin, a beach ball and a bottle.
#pragma once

#include "texture_lib.h"

Image makeQuorvBricks(); // red-brown bricks with grimy mortar, tileable
Image makeQuorvCobbles(); // dark wet cobblestones with blue sheen, tileable
Image makeQuorvNight();  // night sky: deep blue to violet haze at the horizon, stars, wraps around
Image makeQuorvWindow(); // a warm lit window with frame and curtains
Image makeQuorvBall();   // beach ball: six coloured gores, white caps at the poles
Image makeQuorvBin();    // green painted, ribbed metal with rust, tileable around
Image makeQuorvGlass();  // green bottle glass with a paper label band
Image makeQuorvGlow();   // a soft orange glow on black, for additive billboards
Image makeQuorvWood();   // weathered crate planks, tileable
