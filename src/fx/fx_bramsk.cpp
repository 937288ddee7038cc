// Bramsk: a board game on a table. The camera rises out of the origin onto a slow circle while
// a finger, "sormi", walks the marker path and tilts once; then the bubble "kupla" dips and the
// dice "noppa1" and "noppa2" turn a quarter turn. Everything follows t, the share of the hold
// span that has passed; the rods, "sauvat", stay hidden.
#include <cmath>

#include "fx/effects.h"
#include "fx/ramps.h"
#include "fx/scene_fx.h"

using namespace irr;

namespace {

class BramskFx : public SceneFx {
public:
    BramskFx()
        : SceneFx("data/oldies/bramsk.irr",
                  {{"kupla", &kupla}, {"sormi", &sormi}, {"noppa1", &noppa1}, {"noppa2", &noppa2}, {"sauvat", &sauvat}},
                  true)
    {
    }

    bool setUp() override
    {
        sauvat->setVisible(false);
        camera()->setPosition(core::vector3df(0, 0, 0));
        // The only camera value render never touches: it keeps the bubble's place in the file.
        camera()->setTarget(kupla->getPosition() - core::vector3df(0, 20, 0));
        return true;
    }

    void render(double seconds, int) override
    {
        const f32 t = pathParameter(*this, seconds, 0.0f);
        const core::vector3df v = pathPosition(path, t, 0.5f, PathEnd::Fold);
        const f32 s = smoothStep(t, 0, 0.25f);
        camera()->setPosition(
            core::vector3df(18 * std::cos(t) * s, 18 * s, -18 * std::sin(t) * s));

        sormi->setVisible(true);
        sormi->setPosition(v);
        const f32 w = smoothStep(t, 0.3f, 0.4f) - smoothStep(t, 0.4f, 0.5f);
        sormi->setRotation(core::vector3df(0, 0, -20 * w));

        const f32 w2 = linearStep(t, 0.40f, 0.42f) - linearStep(t, 0.42f, 0.44f);
        kupla->setPosition(core::vector3df(0, -0.2f * w2, 0));

        const f32 w3 = linearStep(t, 0.44f, 0.46f);
        noppa1->setRotation(core::vector3df(0, 0, -90 * w3));
        noppa2->setRotation(core::vector3df(0, 90 * w3, 0));
        drawScene(sceneManager);
    }

private:
    scene::ISceneNode* kupla = nullptr;
    scene::ISceneNode* sormi = nullptr;
    scene::ISceneNode* noppa1 = nullptr;
    scene::ISceneNode* noppa2 = nullptr;
    scene::ISceneNode* sauvat = nullptr;
};

BramskFx instance;

} // namespace

Fx& bramskFx = instance;
