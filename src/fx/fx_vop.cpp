// Vop: "gore" rides the scene's marker path over the whole hold and spins fast in two one-second
// windows; the camera follows on the same path one second behind, off to the side, aimed just
// above it. "katto" is turned upside down and recoloured once, on the engine's cached mesh.
#include "fx/effects.h"
#include "fx/motion_steps.h"
#include "fx/scene_fx.h"

using namespace irr;

namespace {

const core::vector3df CAMERA_OFFSET(6, 2.5f, 0);
const core::vector3df TARGET_OFFSET(0, 2, 0);
const video::SColor KATTO_COLOUR(0xff998866);

// The spin windows, in effect time: "gore" turns with the clock inside them and keeps the
// angle of the last motion step inside a window after it.
struct SpinWindow {
    f32 from, to;
};
constexpr SpinWindow SPIN_WINDOWS[] = {{5, 6}, {8, 9}};

class VopFx : public SceneFx {
public:
    // Recolouring the vault needs its mesh.
    VopFx() : SceneFx("data/oldies/vop.irr", {{"gore", &gore}, {"katto", &katto, NodeNeed::Mesh}}, true) {}

    bool setUp() override
    {
        katto->setRotation(core::vector3df(180, 0, 0));
        goreStill = gore->getRotation();
        scene::IMesh* mesh = static_cast<scene::IMeshSceneNode*>(katto)->getMesh();
        sceneManager->getMeshManipulator()->setVertexColors(mesh, KATTO_COLOUR);
        camera()->setPosition(core::vector3df(20, 50, 20));
        camera()->setTarget(gore->getPosition());
        return true;
    }

    void render(double seconds, int timeMs) override
    {
        gore->setRotation(goreRotation(seconds, timeMs));
        const core::vector3df p = pathPosition(path, pathParameter(*this, seconds, 0), 0.5f, PathEnd::Fold);
        gore->setPosition(p);
        const core::vector3df q = pathPosition(path, pathParameter(*this, seconds, 1), 0.5f, PathEnd::Fold);
        camera()->setPosition(q + CAMERA_OFFSET);
        camera()->setTarget(p + TARGET_OFFSET);
        sceneManager->getVideoDriver()->setFog(video::SColor(255, 34, 22, 52), video::EFT_FOG_LINEAR, 18.0f, 95.0f, 0.0f, true);
        drawScene(sceneManager);
    }

private:
    static core::vector3df spun(int timeMs) { return core::vector3df(0, static_cast<f32>(timeMs / 3.0), 0); }

    // Inside a spin window, the angle of the clock; after one, the angle of its last step;
    // before the first, the file's.
    core::vector3df goreRotation(double seconds, int timeMs) const
    {
        const f32 t = effectTime(*this, seconds);
        core::vector3df rotation = goreStill;
        for (const SpinWindow& window : SPIN_WINDOWS) {
            if (t >= window.from && t <= window.to)
                return spun(timeMs);
            if (t > window.to) {
                const int after = firstStepWhere(static_cast<int>((holdStart + window.to) * 1000),
                                                 [this, &window](double s) { return effectTime(*this, s) > window.to; });
                rotation = spun(stepTimeMs(after - 1));
            }
        }
        return rotation;
    }

    scene::ISceneNode* gore = nullptr;
    scene::ISceneNode* katto = nullptr;
    core::vector3df goreStill; // the file's rotation, until the first spin
};

VopFx instance;

} // namespace

Fx& vopFx = instance;
