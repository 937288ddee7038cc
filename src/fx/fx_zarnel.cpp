// Zarnel: a still camera on the scene origin; "satelliitti" spins with the clock while it drifts
// and grows, "satelliitti2" slides along X and "kukka" grows from nothing. Unlike the other scene
// effects these move by fixed steps per rendered frame, read back from the nodes, so how far they
// get depends on the frame rate; once, at 17 s of effect time, the satellites start over.
#include "core/demo.h"
#include "fx/effects.h"
#include "fx/scene_fx.h"

using namespace irr;
using core::vector3df;

namespace {

scene::ISceneManager* sceneManager = nullptr;
scene::ISceneNode* satelliitti = nullptr;
scene::ISceneNode* satelliitti2 = nullptr;
scene::ISceneNode* kukka = nullptr;
int resetCount = 0; // never set back: the late reset happens at most once per run

void resetSatellites()
{
    satelliitti->setPosition(vector3df(0, 0, 0));
    satelliitti->setScale(vector3df(0, 0, 0));
    satelliitti2->setPosition(vector3df(-3.1f, 0.4f, 0.5f));
}

class ZarnelFx : public SceneFx {
public:
    ZarnelFx()
        : SceneFx(sceneManager, "data/oldies/zarnel.irr",
                  {{"satelliitti", &satelliitti}, {"satelliitti2", &satelliitti2}, {"kukka", &kukka}})
    {
    }

    bool setUp() override
    {
        resetSatellites();
        kukka->setPosition(vector3df(-0.2f, -0.6f, 1.0f));
        kukka->setScale(vector3df(0, 0, 0));
        camera()->setPosition(vector3df(-0.6f, -1.0f, 2.0f));
        camera()->setTarget(satelliitti->getPosition());
        return true;
    }

    void render(double seconds, int) override
    {
        if (effectTime(*this, seconds) >= 17 && resetCount == 0) {
            resetSatellites();
            resetCount = resetCount + 1;
        }
        satelliitti->setRotation(vector3df(0, 0, demoTimeMs / 20.0f));
        satelliitti->setPosition(satelliitti->getPosition() + vector3df(-0.01f, 0, 0.01f));
        satelliitti->setScale(satelliitti->getScale() + vector3df(-0.04f, -0.04f, 0.04f));
        satelliitti2->setPosition(satelliitti2->getPosition() + vector3df(0.008f, 0, 0));
        kukka->setScale(kukka->getScale() + vector3df(0.005f, 0.005f, 0.005f));
        drawScene(sceneManager);
    }
};

ZarnelFx instance;

} // namespace

Fx& zarnelFx = instance;
