// Textures of the Plimso scene: a brain in a bell jar on a pedestal in a checker-floored lab.
#pragma once

#include "texture_lib.h"

Image makePlimsoBrain(); // moist pink tissue with fine dark veins, tileable
Image makePlimsoTiles(); // worn black and cream checker tiles, tileable
Image makePlimsoWall();  // lab wall: dark purple panels with glowing green readout strips
Image makePlimsoMetal(); // brushed steel with engraved rings, tileable
Image makePlimsoGlass(); // faint streaks of reflection on black, for an additive bell jar
Image makePlimsoSpark(); // a violet-white spark, for additive billboards
