// The shared steps of the scene effects.
#include "fx/scene_fx.h"

#include <map>

#include "core/demo.h"
#include "text/layout_area.h"

using namespace irr;

namespace {
// Where each scene effect keeps its scene manager.
std::map<const Fx*, scene::ISceneManager**> openScenes;
}

bool openScene(const Fx& fx, scene::ISceneManager*& sceneManager, const char* file, std::initializer_list<NodeSlot> slots)
{
    if (!device || !device->getSceneManager())
        return false;
    sceneManager = device->getSceneManager()->createNewSceneManager(false);
    bool complete = sceneManager->loadScene(file, nullptr, nullptr);
    for (const NodeSlot& slot : slots) {
        *slot.node = sceneManager->getSceneNodeFromName(slot.name, nullptr);
        complete = complete && *slot.node;
    }
    if (!complete) {
        sceneManager->drop();
        sceneManager = nullptr;
        for (const NodeSlot& slot : slots)
            *slot.node = nullptr;
        return false;
    }
    // Scenes are framed for the layout area, whatever the window's shape.
    sceneManager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), -1, true)
        ->setAspectRatio(LAYOUT_ASPECT);
    openScenes[&fx] = &sceneManager;
    return true;
}

void closeScene(Fx& fx, scene::ISceneManager*& sceneManager)
{
    if (sceneManager)
        sceneManager->drop();
    sceneManager = nullptr;
    fx.initialized = false;
}

void readScenePath(scene::ISceneManager* sceneManager, ScenePath& path)
{
    path.clear();
    collectScenePath(sceneManager, path);
}

scene::ISceneManager* sceneManagerOf(const Fx& fx)
{
    const auto it = openScenes.find(&fx);
    return it == openScenes.end() ? nullptr : *it->second;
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
