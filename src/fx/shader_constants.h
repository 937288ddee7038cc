// Constants that the point-sprite shaders share: the world transform's inverse, the full
// projection x view x world matrix and the transposed world transform, under the names
// "mInvWorld", "mWorldViewProj" and "mTransWorld". Called from a shader callback's OnSetConstants.
#pragma once

#include <irrlicht.h>

void setTransformConstants(irr::video::IMaterialRendererServices* services);
