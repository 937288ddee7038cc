// What the effects need of the OpenGL driver, checked once the device exists, so that a
// driver without it (a bare GL 1.1 one) ends the program with one report instead of a crash.
#pragma once

#include <irrlicht.h>

#include <string>

// The features the effects use that `driver` lacks, one per line ("GLSL shaders (OpenGL 2.0)",
// …); empty when it has them all.
std::string missingGraphicsFeatures(irr::video::IVideoDriver* driver);
