// Textures of the Ostrel scene: nested shells of brass and enamel around a glowing core,
// under a nebula sky.
#pragma once

#include "texture_lib.h"

Image makeOstrelBrass();  // riveted brass panels, tileable
Image makeOstrelEnamel(); // deep teal enamel with a gold lattice, tileable
Image makeOstrelNebula(); // a sky of purple and blue cloud with stars, wraps around
Image makeOstrelGlow();   // a soft orange halo on black, for additive billboards
