// Textures of the Zarnel scene: deep space with a ringed planet, a satellite of gold foil and
// solar wings, and a flower that opens in front of the camera.
#pragma once

#include "texture_lib.h"

Image makeZarnelSpace();  // stars over a teal and magenta nebula, wraps around
Image makeZarnelPlanet(); // banded amber gas giant with a storm, wraps around
Image makeZarnelRing();   // the planet's rings: bands across u, transparent gaps in alpha
Image makeZarnelFoil();   // crinkled gold insulation foil, tileable
Image makeZarnelSolar();  // blue solar cells in a silver frame, tileable
Image makeZarnelPetal();  // a petal: white at the root to magenta at the tip, with veins
