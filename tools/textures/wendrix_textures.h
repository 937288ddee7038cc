// Textures of the Wendrix scene: a riveted armour trench and the fighter that runs it. The three
// grey height maps share their panel layouts with the colour maps beside them, so the relief the
// normal and parallax mapping shows lines up with the painted seams and rivets. All tile.
#pragma once

#include "texture_lib.h"

Image makeKouruWallHeight();  // kouru0w_height: wall panels, seams, rivets, vent grooves
Image makeKouruFloorHeight(); // kouru0f_height: bevelled floor plates with a tread pattern
Image makeEnemyHeight();      // enemy_height: hull panel lines, hatches and rivets
Image makeWendrixWall();      // blue-grey armour panels, grime, the odd warning-striped panel
Image makeWendrixFloor();     // dark steel plates with amber guide lights at the seams
Image makeWendrixHull();      // crimson and bone hull plating
Image makeWendrixSky();       // a dusk sky over a dead world: red horizon, violet zenith, stars
