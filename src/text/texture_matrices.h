// Texture matrices made before the show, so that setting a material allocates nothing in a frame.
// Irrlicht 1.8's OpenGL setMaterial reads every texture layer's matrix through the writable
// getter, which makes an identity matrix where the layer has none, and copying a material
// without matrices over one with them frees them again: each material set without matrices
// costs one allocation per texture unit. Called by init code (effects, the quad renderer).
#pragma once

#include <irrlicht.h>

// Gives every texture layer of `material` its matrix (identity where it had none; the picture
// stays the same, an identity matrix being what a layer without one stands for).
void holdTextureMatrices(irr::video::SMaterial& material);
// The same for every material of `node`, of its mesh's buffers where it has a mesh (which it
// draws with when its materials are read-only), and of its children, all the way down.
void holdTextureMatrices(irr::scene::ISceneNode* node);
