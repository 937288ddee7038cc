// Textures of the Bramsk scene: a board game on a baize table, ivory dice, a soap bubble,
// a finger, and the mikado rods.
#pragma once

#include "texture_lib.h"

Image makeBramskBoard();  // a round race track of coloured squares on cream, a star at the centre
Image makeBramskFelt();   // green baize with fine fibres, tileable
Image makeBramskDice();   // 3 x 2 cells, the faces one to six: ivory, black and red pips
Image makeBramskSkin();   // skin with knuckle creases across, the nail pink at the top row
Image makeBramskBubble(); // swirling rainbow film on black, for an additive sphere
Image makeBramskRods();   // painted stripes around a pale stick
