// Constants that the point-sprite shaders share: the world transform's inverse, the full
// projection x view x world matrix and the transposed world transform, under the names
// "mInvWorld", "mWorldViewProj" and "mTransWorld". Called from a shader callback's OnSetConstants.
// Also the switch that lets those shaders write each point's size, and the widest point drawn.
#pragma once

#include <irrlicht.h>

void setTransformConstants(irr::video::IMaterialRendererServices* services);

// Turns GL_VERTEX_PROGRAM_POINT_SIZE on or off (the shaders write each point's size while it
// is on; the engine never touches it). Does nothing on a driver other than OpenGL, such as the
// null device, which has no GL context.
void programPointSize(irr::video::IVideoDriver* driver, bool on);
// The widest point, in pixels, the driver draws; 0 on a driver other than OpenGL.
float largestPointSize(irr::video::IVideoDriver* driver);
