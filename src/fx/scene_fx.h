// The scene-effect skeleton every 3D scene (fx_ostrel.cpp …) is built on: a scene manager of its
// own loaded from one .irr file, the named nodes the effect animates, an active camera, the
// marker path where it has one, and the time values its curves start from. A scene effect keeps
// its nodes as members of its own object, named in its slot list, with its one-off set-up and
// render; the scene, the path and `initialized` are set and cleared here.
#pragma once

#include <vector>

#include <irrlicht.h>

#include "core/fx.h"
#include "fx/scene_path.h"

// What the effect does with a node beyond moving it, and so what the node must have.
enum class NodeNeed {
    Any,   // a node of any kind
    Light, // a light
    Mesh,  // a mesh node whose mesh loaded, with at least `materials` materials
};

// A node the effect looks up by name, the member of the effect's own object that keeps it, and
// what the effect needs of it.
struct NodeSlot {
    const char* name;
    irr::scene::ISceneNode** node;
    NodeNeed need = NodeNeed::Any;
    irr::u32 materials = 0; // with Mesh: how many materials the effect indexes
};

// A new, empty scene manager sharing the device's mesh cache, reading mesh files with the fast
// reader of assets/irrmesh_loader.h; null without a device.
irr::scene::ISceneManager* createScene();
// Adds the active camera at the origin looking along +Z, framed for the layout area, then
// moves it to `position`.
irr::scene::ICameraSceneNode* addLayoutCamera(irr::scene::ISceneManager* sceneManager,
                                              const irr::core::vector3df& position);
// createScene with addLayoutCamera: what every effect with a scene manager of its own starts from.
irr::scene::ISceneManager* createSceneWithCamera(const irr::core::vector3df& cameraPosition);

// A mesh holding `buffer` alone, both bounding boxes computed and the buffer marked for the
// GPU once (static); takes over the caller's reference to the buffer.
irr::scene::SMesh* staticMeshOf(irr::scene::IMeshBuffer* buffer);

class SceneFx : public Fx {
public:
    // Creates the scene manager, loads the file, fills every node slot, adds the camera at the
    // origin, reads the path (when the effect has one), runs setUp and hands the scene's
    // textures to the driver alone (dropEngineTextureCopies). False, with nothing
    // kept and every slot null, when there is no device, the file does not load, a named node
    // is missing or lacks what its slot needs, or setUp fails; every such failure, and every
    // file the engine failed to load with the scene, is noted (reportNote) with the file's
    // name, for the init failure report to stand beside.
    bool init() final;
    // Decodes the pictures the scene file names on a thread of their own (prefetchScenePictures).
    void prefetch() final;
    // Releases what init added, so that a later init loads it afresh and draws the same
    // pictures: the scene manager (the scene, its nodes, the camera), the meshes the scene
    // added to the device's mesh cache, and the textures init added to the driver, each once
    // no other open scene effect draws with it (the last of them to close removes it).
    // Textures that were in the driver before init (the font's, the puffs') stay. Freed
    // memory goes back to the system. (The engine's scene manager, as it goes, removes every
    // hardware buffer of the driver, which holds the mesh buffers it mapped: those of the
    // effects still open are mapped again as they are next drawn.)
    void deinit() final;
    // The scene manager while the scene is open, else null.
    irr::scene::ISceneManager* openScene() const { return sceneManager; }

protected:
    // `slots` point at members of the effect's own object; `withPath` reads the scene's marker
    // path into `path`.
    SceneFx(const char* file, std::vector<NodeSlot> slots, bool withPath = false);
    // The effect's one-off steps once the scene is open and its slots filled: the camera's
    // start, materials, meshes. False fails the init (after noting why).
    virtual bool setUp() = 0;
    irr::scene::ICameraSceneNode* camera() const { return sceneManager->getActiveCamera(); }

    irr::scene::ISceneManager* sceneManager = nullptr; // while the scene is open
    ScenePath path;                                    // empty unless `withPath`

private:
    // What the driver and the device's mesh cache hold.
    struct Contents {
        std::vector<irr::video::ITexture*> textures;
        std::vector<irr::scene::IAnimatedMesh*> meshes;
    };
    static Contents contents();
    bool load(const std::vector<irr::video::ITexture*>& texturesBefore);
    // Notes what init added since `before`, and the textures another open scene effect added
    // that this scene draws with, as held by this effect.
    void hold(const Contents& before);
    void close();

    const char* file;
    std::vector<NodeSlot> slots;
    bool withPath;
    // The textures load() had the engine make without mip-maps, until init makes them again.
    std::vector<irr::video::ITexture*> dueMipMaps;
    // Held from init to close: textures counted among their holders, meshes init added to the cache.
    std::vector<irr::video::ITexture*> heldTextures;
    std::vector<irr::scene::IAnimatedMesh*> addedMeshes;
};


// Draws the scene as drawAll does on a depth buffer of its own (depth and stencil cleared first,
// the colour kept: a scene drawn after another covers it, and what is drawn after the scene is
// depth-tested against it alone), except that the solid nodes are drawn in an order that is
// the same on every run. (The engine sorts them by the address of their first texture, which
// changes from run to run; where two surfaces meet at equal depth, the one drawn last wins, so
// pixels on such a seam would differ between runs.) Lights are chosen and ordered as drawAll
// chooses them. On a frame of one sample a pixel, sky domes and boxes are drawn after the
// solids, where they left the cleared depth (the same picture as drawing them first, without
// filling the screen), and before the shadows and the transparent nodes.
void drawScene(irr::scene::ISceneManager* sceneManager);

// The scene manager of `fx` while it is an open scene effect, else null; for tests.
irr::scene::ISceneManager* sceneManagerOf(const Fx& fx);

// Seconds since the effect's hold start, single precision.
float effectTime(const Fx& fx, double seconds);
// holdEnd - holdStart.
double holdSpan(const Fx& fx);
// A path parameter: 0 when effectTime equals `lag`, growing by 1 over the hold span.
float pathParameter(const Fx& fx, double seconds, float lag);
