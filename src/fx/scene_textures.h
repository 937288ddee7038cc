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

// Before a scene file loads: every texture file it names that the driver does not hold yet and
// that is a 32-bit picture with power-of-two sides is made at once the way
// dropEngineTextureCopies leaves it, a one-pixel texture under the engine's name for the file
// holding the pixels in its GL storage (with their mip-maps when `mipMaps`), so the engine
// finds it as the scene loads and never makes its own copy. Whatever else the file names,
// and what does not open or decode, the engine loads as before. The pictures are those of
// prefetchScenePictures, taken ready or read and decoded now. Returns the textures made.
size_t loadLeanSceneTextures(irr::scene::ISceneManager* sceneManager, const irr::io::path& sceneFile, bool mipMaps);

// Reads now, and decodes on a thread of its own, the pictures loadLeanSceneTextures would
// decode for `sceneFile`, which then takes them ready (waiting for the thread if need be).
// One scene file's at a time: another's are dropped first. The device must outlive the
// decoding: dropScenePictures, or the load, waits for it.
void prefetchScenePictures(irr::scene::ISceneManager* sceneManager, const irr::io::path& sceneFile);
// Drops what prefetchScenePictures holds for `sceneFile`, once its thread is done; nothing
// when it holds another file's.
void dropScenePictures(const irr::io::path& sceneFile);
