// The soft smoke puff drawn by the transition cloud.
#pragma once

#include "texture_lib.h"

// 128x128: a white, slightly irregular puff whose alpha falls off softly to 0 at the rim.
Image makeTrebboPuff();
