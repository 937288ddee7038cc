// The scene-effect skeleton (see scene_fx.h) and what every effect with a scene manager of its
// own starts from: the scene with its camera, a mesh of one buffer.
#include "fx/scene_fx.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <map>

#include "core/demo.h"
#include "core/report.h"
#include "assets/irrmesh_loader.h"
#include "fx/scene_textures.h"
#include "platform/process.h"
#include "text/layout_area.h"
#include "text/texture_matrices.h"

using namespace irr;

namespace {
// Notes the engine's errors while a scene loads (they name the mesh or texture file that failed)
// and passes every event on to the receiver the device had.
class LoadErrorNotes : public IEventReceiver {
public:
    LoadErrorNotes(IrrlichtDevice* device, const char* file)
        : device(device), previous(device->getEventReceiver()), file(file)
    {
        device->setEventReceiver(this);
    }
    ~LoadErrorNotes() override { device->setEventReceiver(previous); }

    bool OnEvent(const SEvent& event) override
    {
        if (event.EventType == EET_LOG_TEXT_EVENT && event.LogEvent.Level == ELL_ERROR)
            reportNote("%s: %s", file, event.LogEvent.Text);
        return previous && previous->OnEvent(event);
    }

private:
    IrrlichtDevice* device;
    IEventReceiver* previous;
    const char* file;
};

// Why `node` cannot serve `slot`, or null when it can.
const char* unfitReason(const NodeSlot& slot, scene::ISceneNode* node)
{
    if (!node)
        return "is missing";
    switch (slot.need) {
    case NodeNeed::Any:
        return nullptr;
    case NodeNeed::Light:
        return node->getType() == scene::ESNT_LIGHT ? nullptr : "is not a light";
    case NodeNeed::Mesh:
        if (node->getType() != scene::ESNT_MESH)
            return "is not a mesh node";
        if (!static_cast<scene::IMeshSceneNode*>(node)->getMesh())
            return "has no mesh (its file did not load)";
        return node->getMaterialCount() >= slot.materials ? nullptr : "has too few materials";
    }
    return nullptr;
}

// A node's first texture, taken away while the nodes register for drawing, so that the solid
// pass sorts every node as equal: its heap sort then gives the same order for the same
// registration order, which the scene graph fixes.
struct HiddenTexture {
    scene::ISceneNode* node;
    video::ITexture* texture;
};

// Fixed capacities, so that a frame allocates nothing; the show's scenes hold at most 65 nodes
// and 7 lights. Beyond them a scene still draws, in an order that may change from run to run.
constexpr u32 HIDDEN_CAPACITY = 512;
constexpr u32 LIGHT_CAPACITY = 64;
constexpr u32 SKY_CAPACITY = 8;

// The textures hidden for one drawing of a scene.
struct HiddenTextures {
    HiddenTexture entries[HIDDEN_CAPACITY];
    u32 count = 0;
    bool overflowed = false;
};

void hideFirstTextures(scene::ISceneNode* node, HiddenTextures& hidden)
{
    if (node->getMaterialCount() > 0 && node->getMaterial(0).getTexture(0)) {
        if (hidden.count < HIDDEN_CAPACITY) {
            hidden.entries[hidden.count++] = {node, node->getMaterial(0).getTexture(0)};
            node->getMaterial(0).setTexture(0, nullptr);
        } else {
            hidden.overflowed = true;
        }
    }
    const core::list<scene::ISceneNode*>& children = node->getChildren();
    for (auto child = children.begin(); child != children.end(); ++child)
        hideFirstTextures(*child, hidden);
}

// The sky domes and boxes that would register for drawing (shown, their parents shown). The
// engine draws them first, over the whole screen; drawScene hides them while the nodes register
// and draws them after the solids instead, depth-tested, where the solids left the cleared depth.
struct DeferredSkies {
    scene::ISceneNode* entries[SKY_CAPACITY];
    u32 count = 0;
};

bool isSky(const scene::ISceneNode* node)
{
    return node->getType() == scene::ESNT_SKY_DOME || node->getType() == scene::ESNT_SKY_BOX;
}

// Hides the shown skies under `node` (itself shown) and notes them in `skies`. A sky with nodes
// under it, or beyond the capacity, stays where the engine draws it, first.
void hideSkies(scene::ISceneNode* node, DeferredSkies& skies)
{
    if (isSky(node) && node->getChildren().empty() && skies.count < SKY_CAPACITY) {
        skies.entries[skies.count++] = node;
        node->setVisible(false);
        return;
    }
    const core::list<scene::ISceneNode*>& children = node->getChildren();
    for (auto child = children.begin(); child != children.end(); ++child) {
        if ((*child)->isVisible())
            hideSkies(*child, skies);
    }
}

// Draws the skies over what the solids left uncovered, as if they had been drawn first: at the
// far plane exactly, where the depth buffer was cleared, passing the test there alone. They
// write no depth, so the solids' shadows and the transparent nodes see the solids alone.
// Only OpenGL frames defer skies (see drawsOneSample).
void drawSkies(const DeferredSkies& skies)
{
    if (skies.count == 0)
        return;
    glDepthRange(1.0, 1.0);
    for (u32 i = 0; i < skies.count; ++i) {
        scene::ISceneNode* sky = skies.entries[i];
        video::SMaterial& material = sky->getMaterial(0);
        const u8 depthTest = material.ZBuffer;
        const bool depthWrites = material.ZWriteEnable;
        material.ZBuffer = video::ECFN_LESSEQUAL;
        material.ZWriteEnable = false;
        sky->render();
        material.ZBuffer = depthTest;
        material.ZWriteEnable = depthWrites;
    }
    glDepthRange(0.0, 1.0);
}

// Whether the frame being drawn has one sample a pixel. The engine draws skies without
// multisampling, and on a multisampled frame a software rasteriser then tests their depth once
// a pixel: drawn after the solids, a pixel on a solid's edge would take the sky in all its
// samples or in none. Skies are drawn after the solids only where each pixel is one sample.
bool drawsOneSample(video::IVideoDriver* driver)
{
    if (driver->getDriverType() != video::EDT_OPENGL)
        return false;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    return samples <= 1;
}

// The engine calls a light manager once every node has registered and before anything is
// drawn: the moment to give the textures back and show the skies again. With a light manager
// set, the engine leaves the choice of lights to it, so this one makes drawAll's own: nearest
// first (by the same measure), at most as many as the driver has. It lives for one drawing, on drawScene's stack.
class TexturesBack : public scene::ILightManager {
public:
    TexturesBack(scene::ISceneManager* sceneManager, HiddenTextures& hidden, const DeferredSkies& skies)
        : sceneManager(sceneManager), hidden(hidden), skies(skies)
    {
    }

    void OnPreRender(core::array<scene::ISceneNode*>& lightList) override
    {
        // Backwards, so a material two nodes share ends with the texture it had.
        for (u32 i = hidden.count; i-- > 0;)
            hidden.entries[i].node->getMaterial(0).setTexture(0, hidden.entries[i].texture);
        hidden.count = 0;
        // Hidden, they were not animated: their place is their parent's and their own.
        for (u32 i = 0; i < skies.count; ++i) {
            skies.entries[i]->setVisible(true);
            skies.entries[i]->updateAbsolutePosition();
        }
        sortLights(lightList);
    }
    void OnPostRender() override {}
    void OnRenderPassPreRender(scene::E_SCENE_NODE_RENDER_PASS) override {}
    void OnRenderPassPostRender(scene::E_SCENE_NODE_RENDER_PASS pass) override
    {
        if (pass == scene::ESNRP_SOLID)
            drawSkies(skies);
    }
    void OnNodePreRender(scene::ISceneNode*) override {}
    void OnNodePostRender(scene::ISceneNode*) override {}

    bool tooManyLights = false;

private:
    struct LightEntry {
        scene::ISceneNode* node;
        f64 distance;
        bool operator<(const LightEntry& other) const { return distance < other.distance; }
    };

    void sortLights(core::array<scene::ISceneNode*>& lightList)
    {
        const scene::ICameraSceneNode* camera = sceneManager->getActiveCamera();
        const core::vector3df eye = camera ? camera->getAbsolutePosition() : core::vector3df(0, 0, 0);
        LightEntry lights[LIGHT_CAPACITY];
        const u32 count = core::min_(lightList.size(), LIGHT_CAPACITY);
        tooManyLights = lightList.size() > LIGHT_CAPACITY;
        for (u32 i = 0; i < count; ++i) {
            scene::ISceneNode* light = lightList[i];
            f64 distance = light->getAbsoluteTransformation().getTranslation().getDistanceFromSQ(eye);
            distance -= light->getBoundingBox().getExtent().getLengthSQ() * 0.5;
            lights[i] = {light, distance};
        }
        // The engine's own sort (core::array::sort), so that equal distances keep its order. It
        // indexes from 1 through a pointer one before the array, which GCC takes for a fault.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
        core::heapsort(lights, static_cast<s32>(count));
#pragma GCC diagnostic pop
        const u32 kept = core::min_(sceneManager->getVideoDriver()->getMaximalDynamicLightAmount(), count);
        lightList.set_used(kept);
        for (u32 i = 0; i < kept; ++i)
            lightList[i] = lights[i].node;
    }

    scene::ISceneManager* sceneManager;
    HiddenTextures& hidden;
    const DeferredSkies& skies;
};

bool loadWithNotes(scene::ISceneManager* sceneManager, const char* file)
{
    const LoadErrorNotes notes(device, file);
    if (sceneManager->loadScene(file, nullptr, nullptr))
        return true;
    reportNote("%s: the scene did not load", file);
    return false;
}
} // namespace

scene::ISceneManager* createScene()
{
    if (!device || !device->getSceneManager())
        return nullptr;
    scene::ISceneManager* sceneManager = device->getSceneManager()->createNewSceneManager(false);
    addIrrMeshLoader(sceneManager);
    return sceneManager;
}

scene::ICameraSceneNode* addLayoutCamera(scene::ISceneManager* sceneManager, const core::vector3df& position)
{
    // Scenes are framed for the layout area, whatever the window's shape.
    scene::ICameraSceneNode* camera =
        sceneManager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), -1, true);
    camera->setAspectRatio(LAYOUT_ASPECT);
    camera->setPosition(position);
    return camera;
}

scene::ISceneManager* createSceneWithCamera(const core::vector3df& cameraPosition)
{
    scene::ISceneManager* sceneManager = createScene();
    if (sceneManager)
        addLayoutCamera(sceneManager, cameraPosition);
    return sceneManager;
}

scene::SMesh* staticMeshOf(scene::IMeshBuffer* buffer)
{
    buffer->recalculateBoundingBox();
    buffer->setHardwareMappingHint(scene::EHM_STATIC, scene::EBT_VERTEX_AND_INDEX);
    auto* mesh = new scene::SMesh();
    mesh->addMeshBuffer(buffer);
    buffer->drop();
    mesh->recalculateBoundingBox();
    return mesh;
}

SceneFx::SceneFx(const char* file, std::vector<NodeSlot> slots, bool withPath)
    : file(file), slots(std::move(slots)), withPath(withPath)
{
}

bool SceneFx::init()
{
    const Contents before = contents();
    if (!load(before.textures) || !setUp()) {
        hold(before);
        close();
        return false;
    }
    // After the set-up, which may still read a texture's pixels (a normal map from a height map).
    dropEngineTextureCopies(sceneManager, dueMipMaps);
    dueMipMaps.clear();
    holdTextureMatrices(sceneManager->getRootSceneNode());
    hold(before);
    initialized = true;
    return true;
}

void SceneFx::deinit()
{
    close();
}

void SceneFx::prefetch()
{
    if (device && device->getSceneManager())
        prefetchScenePictures(device->getSceneManager(), file);
}

// The file's nodes in their slots, the camera and the path; false when the scene or a node the
// effect needs is missing.
bool SceneFx::load(const std::vector<video::ITexture*>& before)
{
    sceneManager = createScene();
    if (!sceneManager)
        return false;
    // The engine makes the scene's textures without mip-maps: made again without its copy
    // after the set-up, they get them there, once.
    video::IVideoDriver* driver = sceneManager->getVideoDriver();
    const bool mipMaps = driver->getTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS);
    // The scene's plain pictures, made lean before the scene loads: one picture's pixels held
    // twice at most, and never the engine's copy.
    loadLeanSceneTextures(sceneManager, file, mipMaps);
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
    bool complete = loadWithNotes(sceneManager, file);
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, mipMaps);
    dueMipMaps.clear();
    for (u32 i = 0; mipMaps && i < driver->getTextureCount(); ++i) {
        if (std::find(before.begin(), before.end(), driver->getTextureByIndex(i)) == before.end())
            dueMipMaps.push_back(driver->getTextureByIndex(i));
    }
    for (const NodeSlot& slot : slots) {
        *slot.node = sceneManager->getSceneNodeFromName(slot.name, nullptr);
        const char* reason = complete ? unfitReason(slot, *slot.node) : nullptr;
        if (reason)
            reportNote("%s: node \"%s\" %s", file, slot.name, reason);
        complete = complete && !reason;
    }
    if (!complete)
        return false;
    addLayoutCamera(sceneManager, core::vector3df(0, 0, 0));
    if (withPath)
        collectScenePath(sceneManager, path);
    return true;
}

namespace {
template <class T>
bool holds(const std::vector<T*>& items, const T* item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

// How many open scene effects hold each texture that one of them added to the driver at its
// init: the last to close removes it. The scene effects' own, shared by them alone.
std::map<video::ITexture*, int>& textureHolders()
{
    static std::map<video::ITexture*, int> holders;
    return holders;
}
} // namespace

SceneFx::Contents SceneFx::contents()
{
    Contents now;
    if (!device || !device->getSceneManager())
        return now;
    video::IVideoDriver* driver = device->getVideoDriver();
    for (u32 i = 0; i < driver->getTextureCount(); ++i)
        now.textures.push_back(driver->getTextureByIndex(i));
    scene::IMeshCache* meshCache = device->getSceneManager()->getMeshCache();
    for (u32 i = 0; i < meshCache->getMeshCount(); ++i)
        now.meshes.push_back(meshCache->getMeshByIndex(i));
    return now;
}

void SceneFx::hold(const Contents& before)
{
    const Contents now = contents();
    std::map<video::ITexture*, int>& holders = textureHolders();
    for (video::ITexture* texture : now.textures) {
        if (!holds(before.textures, texture)) {
            holders[texture] = 1;
            heldTextures.push_back(texture);
        }
    }
    for (video::ITexture* texture : sceneManager ? texturesDrawnBy(sceneManager->getRootSceneNode())
                                                 : std::vector<video::ITexture*>()) {
        const auto held = holders.find(texture);
        if (held != holders.end() && !holds(heldTextures, texture)) {
            ++held->second;
            heldTextures.push_back(texture);
        }
    }
    for (scene::IAnimatedMesh* mesh : now.meshes) {
        if (!holds(before.meshes, mesh))
            addedMeshes.push_back(mesh);
    }
}

void SceneFx::close()
{
    if (sceneManager)
        sceneManager->drop();
    sceneManager = nullptr;
    if (device && device->getSceneManager()) {
        video::IVideoDriver* driver = device->getVideoDriver();
        scene::IMeshCache* meshCache = device->getSceneManager()->getMeshCache();
        for (scene::IAnimatedMesh* mesh : addedMeshes)
            meshCache->removeMesh(mesh);
        std::map<video::ITexture*, int>& holders = textureHolders();
        for (video::ITexture* texture : heldTextures) {
            const auto held = holders.find(texture);
            if (held != holders.end() && --held->second == 0) {
                holders.erase(held);
                driver->removeTexture(texture);
            }
        }
    }
    addedMeshes.clear();
    heldTextures.clear();
    dropScenePictures(file);
    returnFreedMemory();
    path.clear();
    for (const NodeSlot& slot : slots)
        *slot.node = nullptr;
    initialized = false;
}

namespace {
// Depth and stencil cleared together: a plain fill for a software rasteriser, where depth alone,
// the stencil kept, is a masked clear. No scene keeps its stencil for the next. The colour stays.
void clearDepth(video::IVideoDriver* driver)
{
    if (driver->getDriverType() != video::EDT_OPENGL)
        return;
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    glDepthMask(GL_TRUE);
    glStencilMask(~0u);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDepthMask(depthWrites);
}
} // namespace

void drawScene(scene::ISceneManager* sceneManager)
{
    clearDepth(sceneManager->getVideoDriver());
    HiddenTextures hidden;
    hideFirstTextures(sceneManager->getRootSceneNode(), hidden);
    DeferredSkies skies;
    if (sceneManager->getRootSceneNode()->isVisible() && drawsOneSample(sceneManager->getVideoDriver()))
        hideSkies(sceneManager->getRootSceneNode(), skies);
    // On the stack: the scene manager's reference, taken and given back here, is never its last.
    TexturesBack back(sceneManager, hidden, skies);
    sceneManager->setLightManager(&back);
    sceneManager->drawAll();
    sceneManager->setLightManager(nullptr);
    if (hidden.overflowed || back.tooManyLights)
        reportNote("a scene of more than %u textured nodes or %u lights: its drawing order may change from run to run",
                   HIDDEN_CAPACITY, LIGHT_CAPACITY);
}

scene::ISceneManager* sceneManagerOf(const Fx& fx)
{
    const auto* scene = dynamic_cast<const SceneFx*>(&fx);
    return scene ? scene->openScene() : nullptr;
}

float effectTime(const Fx& fx, double seconds)
{
    return static_cast<float>(seconds - fx.holdStart);
}

double holdSpan(const Fx& fx)
{
    return fx.holdEnd - fx.holdStart;
}

float pathParameter(const Fx& fx, double seconds, float lag)
{
    return static_cast<float>((effectTime(fx, seconds) - lag) / holdSpan(fx));
}
