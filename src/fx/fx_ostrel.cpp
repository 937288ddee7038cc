// Ostrel: five nested shells turning against each other at steady rates, the camera flying the
// scene's marker path for three quarters of it and then holding, always aimed at "kuori1".
// Every angle is set from the demo clock, so the picture depends only on the time.
#include "fx/effects.h"
#include "fx/scene_fx.h"

using namespace irr;

namespace {

class OstrelFx : public SceneFx {
public:
    OstrelFx()
        : SceneFx("data/oldies/ostrel.irr",
                  {{"kuori0", &kuori0}, {"kuori1", &kuori1}, {"kuori2", &kuori2}, {"kuori3", &kuori3}, {"kuori4", &kuori4}},
                  true)
    {
    }

    bool setUp() override
    {
        camera()->setPosition(core::vector3df(2, 2, 2));
        camera()->setTarget(kuori0->getPosition());
        return true;
    }

    void render(double seconds, int timeMs) override
    {
        const f32 m = static_cast<f32>(timeMs);
        const core::vector3df r(m / 40, m / 20, m / 30);
        kuori2->setRotation(r);
        kuori3->setRotation(-r);
        kuori4->setRotation(-r);
        kuori0->setRotation(core::vector3df(0, m / 40, 0));
        kuori1->setRotation(core::vector3df(0, m / 20, 0));

        f32 t = pathParameter(*this, seconds, 1.0f);
        if (t > 0.75f)
            t = 0.75f;
        camera()->setPosition(pathPosition(path, t, 0.5f, PathEnd::Clamp));
        camera()->setTarget(kuori1->getPosition());
        drawScene(sceneManager);
    }

private:
    scene::ISceneNode* kuori0 = nullptr;
    scene::ISceneNode* kuori1 = nullptr;
    scene::ISceneNode* kuori2 = nullptr;
    scene::ISceneNode* kuori3 = nullptr;
    scene::ISceneNode* kuori4 = nullptr;
};

OstrelFx instance;

} // namespace

Fx& ostrelFx = instance;
