// Zarnel: a still camera on the scene origin; "satelliitti" spins with the clock while it drifts
// and grows, "satelliitti2" slides along X and "kukka" grows from nothing. These three move by
// fixed amounts a motion step (fx/motion_steps.h), counted from the scene's opening; at 17 s of
// effect time the satellites start over once, the flower never.
#include <algorithm>

#include "fx/effects.h"
#include "fx/motion_steps.h"
#include "fx/scene_fx.h"

using namespace irr;
using core::vector3df;

namespace {

const vector3df SATELLITE_START(0, 0, 0);
const vector3df SATELLITE2_START(-3.1f, 0.4f, 0.5f);
const vector3df KUKKA_POSITION(-0.2f, -0.6f, 1.0f);
constexpr float RESTART_SECONDS = 17;

// `start` moved by `step` `steps` times, summed one step at a time as the show always has.
vector3df stepped(vector3df start, const vector3df& step, int steps)
{
    for (int i = 0; i < steps; ++i)
        start += step;
    return start;
}

class ZarnelFx : public SceneFx {
public:
    ZarnelFx()
        : SceneFx("data/oldies/zarnel.irr",
                  {{"satelliitti", &satelliitti}, {"satelliitti2", &satelliitti2}, {"kukka", &kukka}})
    {
    }

    bool setUp() override
    {
        kukka->setPosition(KUKKA_POSITION);
        place(0, 0);
        camera()->setPosition(vector3df(-0.6f, -1.0f, 2.0f));
        camera()->setTarget(SATELLITE_START);
        return true;
    }

    void render(double seconds, int timeMs) override
    {
        if (seconds >= 0) {
            const int now = lastStepAt(timeMs);
            const int first = firstStepWhere(static_cast<int>(showStart * 1000),
                                             [this](double t) { return t >= showStart; });
            const int restart = firstStepWhere(static_cast<int>((holdStart + RESTART_SECONDS) * 1000),
                                               [this](double t) { return effectTime(*this, t) >= RESTART_SECONDS; });
            // Steps taken up to now, the step at `now` included; one more is taken as the scene
            // opens, before its first frame (as the show was made).
            const int flower = std::max(now - first + 2, 0);
            place(now >= restart ? now - restart + 1 : flower, flower);
        }
        satelliitti->setRotation(vector3df(0, 0, timeMs / 20.0f));
        drawScene(sceneManager);
    }

private:
    // The moving nodes after `satelliteSteps` steps of the satellites and `flowerSteps` of the flower.
    void place(int satelliteSteps, int flowerSteps)
    {
        satelliitti->setPosition(stepped(SATELLITE_START, vector3df(-0.01f, 0, 0.01f), satelliteSteps));
        satelliitti->setScale(stepped(vector3df(0, 0, 0), vector3df(-0.04f, -0.04f, 0.04f), satelliteSteps));
        satelliitti2->setPosition(stepped(SATELLITE2_START, vector3df(0.008f, 0, 0), satelliteSteps));
        kukka->setScale(stepped(vector3df(0, 0, 0), vector3df(0.005f, 0.005f, 0.005f), flowerSteps));
    }

    scene::ISceneNode* satelliitti = nullptr;
    scene::ISceneNode* satelliitti2 = nullptr;
    scene::ISceneNode* kukka = nullptr;
};

ZarnelFx instance;

} // namespace

Fx& zarnelFx = instance;
