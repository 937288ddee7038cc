// Plimso: the brain "aivot" turns at 50 degrees a second while the camera sinks straight down
// from the scene's first light to height 0 over the hold, always aimed at it. Init lights the
// brain's material and recomputes its normals on the engine's cached mesh.
#include "core/report.h"
#include "fx/effects.h"
#include "fx/ramps.h"
#include "fx/scene_fx.h"

using namespace irr;

namespace {

class PlimsoFx : public SceneFx {
public:
    // Init recomputes the brain's normals and lights its first material.
    PlimsoFx() : SceneFx("data/oldies/plimsotest.irr", {{"aivot", &aivot, NodeNeed::Mesh, 1}}) {}

    bool setUp() override
    {
        const scene::ISceneNode* light = firstLight();
        if (!light) { // render reads it every frame
            reportNote("data/oldies/plimsotest.irr: the scene has no light");
            return false;
        }
        const core::vector3df l = light->getPosition();
        camera()->setPosition(core::vector3df(l.X, 0.5f * l.Y, l.Z));
        camera()->setTarget(aivot->getPosition());
        aivot->getMaterial(0).Lighting = true;
        scene::IMesh* mesh = static_cast<scene::IMeshSceneNode*>(aivot)->getMesh();
        sceneManager->getMeshManipulator()->recalculateNormals(mesh, true, true);
        return true;
    }

    void render(double seconds, int timeMs) override
    {
        aivot->setRotation(core::vector3df(0, static_cast<f32>(timeMs) / 20, 0));
        const core::vector3df l = firstLight()->getPosition();
        const f32 t = static_cast<f32>(seconds);
        const f32 m = linearStep(t, static_cast<f32>(holdStart), static_cast<f32>(holdEnd));
        camera()->setPosition(core::vector3df(l.X, (1 - m) * l.Y, l.Z));
        camera()->setTarget(aivot->getPosition());
        const f32 e0 = static_cast<f32>(holdEnd);
        const f32 e1 = e0 + static_cast<f32>(showEnd - holdEnd);
        const f32 k = 1 - linearStep(t, e0, e1);
        aivot->setScale(core::vector3df(k, k, k));
        drawScene(sceneManager);
    }

private:
    // The first light the engine's search of the whole scene meets; looked up every time, never kept.
    scene::ISceneNode* firstLight() const
    {
        return sceneManager->getSceneNodeFromType(scene::ESNT_LIGHT, nullptr);
    }

    scene::ISceneNode* aivot = nullptr;
};

PlimsoFx instance;

} // namespace

Fx& plimsoFx = instance;
