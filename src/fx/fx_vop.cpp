// Vop: "gore" rides the scene's marker path over the whole hold and spins fast in two one-second
// windows; the camera follows on the same path one second behind, off to the side, aimed just
// above it. "katto" is turned upside down and recoloured once, on the engine's cached mesh.
#include "core/demo.h"
#include "fx/effects.h"
#include "fx/scene_fx.h"

using namespace irr;

namespace {

scene::ISceneManager* sceneManager = nullptr;
scene::ISceneNode* gore = nullptr;
scene::ISceneNode* katto = nullptr;
ScenePath path;

const core::vector3df CAMERA_OFFSET(6, 2.5f, 0);
const core::vector3df TARGET_OFFSET(0, 2, 0);
const video::SColor KATTO_COLOUR(0xff998866);

bool inSpinWindow(f32 t)
{
    return (t >= 5 && t <= 6) || (t >= 8 && t <= 9);
}

class VopFx : public SceneFx {
public:
    // Recolouring the vault needs its mesh.
    VopFx() : SceneFx(sceneManager, "data/oldies/vop.irr", {{"gore", &gore}, {"katto", &katto, NodeNeed::Mesh}}, &path) {}

    bool setUp() override
    {
        katto->setRotation(core::vector3df(180, 0, 0));
        scene::IMesh* mesh = static_cast<scene::IMeshSceneNode*>(katto)->getMesh();
        sceneManager->getMeshManipulator()->setVertexColors(mesh, KATTO_COLOUR);
        camera()->setPosition(core::vector3df(20, 50, 20));
        camera()->setTarget(gore->getPosition());
        return true;
    }

    void render(double seconds, int) override
    {
        if (inSpinWindow(effectTime(*this, seconds)))
            gore->setRotation(core::vector3df(0, static_cast<f32>(demoTimeMs / 3.0), 0));
        const core::vector3df p = pathPosition(path, pathParameter(*this, seconds, 0), 0.5f, PathEnd::Fold);
        gore->setPosition(p);
        const core::vector3df q = pathPosition(path, pathParameter(*this, seconds, 1), 0.5f, PathEnd::Fold);
        camera()->setPosition(q + CAMERA_OFFSET);
        camera()->setTarget(p + TARGET_OFFSET);
        drawScene(sceneManager);
    }
};

VopFx instance;

} // namespace

Fx& vopFx = instance;
