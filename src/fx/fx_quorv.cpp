// Quorv: a night-time back alley. The camera walks the scene's marker path looking one second
// ahead along it, the ball "pallo" turns from the clock, the bottle "pullo" lies at a fixed tilt
// and late in the walk the lid of the rubbish bin, "roskiskansi", swings open (from 15 s of
// effect time, 10 degrees a second, stopping at 30 s). The alley's materials fade into a night
// haze with distance: the effect sets the driver's fog before each draw, as Vop sets its own.
#include <algorithm>

#include "fx/effects.h"
#include "fx/scene_fx.h"

using namespace irr;

namespace {

class QuorvFx : public SceneFx {
public:
    QuorvFx()
        : SceneFx("data/oldies/quorv.irr",
                  {{"l1", &l1}, {"pallo", &pallo}, {"pullo", &pullo}, {"roskiskansi", &roskiskansi}}, true)
    {
    }

    bool setUp() override
    {
        pullo->setRotation(core::vector3df(-60, 10, 0));
        lidShut = roskiskansi->getRotation();
        camera()->setPosition(core::vector3df(2, 2, 2));
        camera()->setNearValue(0.1f);
        camera()->setTarget(l1->getPosition());
        return true;
    }

    void render(double seconds, int timeMs) override
    {
        const f32 m = static_cast<f32>(timeMs);
        pallo->setRotation(core::vector3df(m / 40, m / 20, m / 30));

        // The target runs one second ahead of the camera; both stop short of the path's end.
        f32 a = pathParameter(*this, seconds, 0.0f);
        if (a > 0.81f)
            a = 0.81f;
        f32 b = pathParameter(*this, seconds, 1.0f);
        if (b > 0.80f)
            b = 0.80f;
        camera()->setPosition(pathPosition(path, b, 0.5f, PathEnd::Clamp));
        camera()->setTarget(pathPosition(path, a, 0.5f, PathEnd::Clamp));

        const f32 lidTime = effectTime(*this, seconds);
        if (lidTime > 15)
            roskiskansi->setRotation(core::vector3df((std::min(lidTime, 30.0f) - 15) * 10, 0, 0));
        else
            roskiskansi->setRotation(lidShut);
        sceneManager->getVideoDriver()->setFog(video::SColor(255, 30, 32, 66), video::EFT_FOG_LINEAR, 10.0f, 48.0f, 0.0f, true);
        drawScene(sceneManager);
    }

private:
    scene::ISceneNode* l1 = nullptr; // only aims the camera at init
    scene::ISceneNode* pallo = nullptr;
    scene::ISceneNode* pullo = nullptr;
    scene::ISceneNode* roskiskansi = nullptr;
    core::vector3df lidShut; // the lid's rotation in the file, until it swings open
};

QuorvFx instance;

} // namespace

Fx& quorvFx = instance;
