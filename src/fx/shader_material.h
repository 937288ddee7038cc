// What an effect's init cannot draw without, loaded with a report where it fails: the GLSL
// program made of two shader files, and a texture. The report (reportError, under the effect's
// caption) names the file and gives the first line the engine's compiler or image loader wrote;
// the effect's init then fails, and the timeline drops its row. Called from effects' init.
#pragma once

#include <irrlicht.h>

// The material type of the program made of `vertexFile` and `pixelFile` (found as the engine
// finds files: archives first), drawn over `baseMaterial`'s blending, with `callback` and
// `userData` handed to the engine. -1 after one report when a file is missing or the program
// does not compile or link. A driver without shaders (the null device) only has the files
// checked and gets `baseMaterial` itself.
irr::s32 loadShaderMaterial(const char* caption, const char* vertexFile, const char* pixelFile,
                            irr::video::IShaderConstantSetCallBack* callback,
                            irr::video::E_MATERIAL_TYPE baseMaterial, irr::s32 userData);

// The texture in `file`; null after one report when it is missing or its loader refuses it.
irr::video::ITexture* loadTexture(const char* caption, const char* file);
