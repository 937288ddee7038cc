// The textures of a loaded scene, handed to the driver alone: Irrlicht 1.8 keeps a copy of
// every texture's pixels beside the driver's (COpenGLTexture never lets its image go), some
// 75 MiB for the show's scenes. SceneFx calls this once an effect's set-up is done.
// Must hold: what is drawn is the same to the bit (the same GL storage, levels and filtering).
#pragma once

#include <irrlicht.h>

#include <vector>

// The mesh `node` draws: a mesh node's, an animated-mesh node's first frame; else null.
irr::scene::IMesh* meshDrawnBy(irr::scene::ISceneNode* node);
// Every texture the nodes under `node` draw with (their materials and their meshes' buffers'),
// each once, in the order first met.
std::vector<irr::video::ITexture*> texturesDrawnBy(irr::scene::ISceneNode* node);

// Replaces every 32-bit texture of more than one pixel that the nodes of `sceneManager` (their
// materials and their meshes' buffers) draw with a texture of one pixel under the same name,
// whose GL storage is given the old one's pixels and, where it had them or is one of
// `dueMipMaps` (made by the engine without, to be made once, here), mip-maps made as the
// engine makes them; the old texture, and the engine's copy with it, is removed from the
// driver. A render target, another format or another driver than OpenGL is left as it is.
// Returns the bytes of engine copies freed.
size_t dropEngineTextureCopies(irr::scene::ISceneManager* sceneManager,
                               const std::vector<irr::video::ITexture*>& dueMipMaps = {});
