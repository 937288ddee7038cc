// Textures of the Vop scene: a vaulted underground hall lit by neon, crossed by a hover drone.
#pragma once

#include "texture_lib.h"

Image makeVopFloor();  // dark polished slabs with bevelled joints, tileable
Image makeVopLanes();  // glowing guide lanes and dashes on black, for an additive overlay
Image makeVopWall();   // tall riveted panels in deep teal with amber service lamps, tileable
Image makeVopStone();  // pale coffered stone for the vault (the effect tints it warm)
Image makeVopColumn(); // veined green-black marble, tileable
Image makeVopHull();   // enamelled orange hull plates with a hazard band
Image makeVopNeon();   // a white-hot core fading to cyan and violet, for tubes and halos
